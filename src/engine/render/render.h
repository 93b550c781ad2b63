#pragma once
// render/: what is drawn, as data present in every run: cameras (field of view, clip
// planes), materials with their keywords (such as "_EMISSION"), mesh renderers, lights,
// the sky material (RenderSettings) and the quality presets by index (QualitySettings).
// The GL renderer that draws them is the windowed program's; headless runs never touch
// GL, and game code reads and changes the same data either way. art/ makes the meshes,
// textures and material descriptions the scenes name, from the art catalogue.

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
