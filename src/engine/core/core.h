#pragma once
// core/: what every other part of the engine and the game stands on. The Runtime (one
// running game: time, scheduler, main-thread queue and its workers, types, handles,
// assets, the loaded scenes, services), work beside the frame on threads or as tasks of
// the main loop (workers.h) and the background work a headless run waits for, scenes
// of SceneObjects with Transforms and Components, handles that read as empty once
// their target is destroyed, reflection (reflect/),
// ScheduledCall and TimedSequence (schedule/), the math of the engine's axes, and the
// engine log. Nothing here includes another engine folder: the engine assembly
// (engine/engine.h) puts the subsystems together on top.

#include "engine/core/asset.h"
#include "engine/core/background_work.h"
#include "engine/core/component.h"
#include "engine/core/dispatch.h"
#include "engine/core/handle.h"
#include "engine/core/loaded_scenes.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/schedule/scheduler.h"
#include "engine/core/schedule/timed_sequence.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/workers.h"
