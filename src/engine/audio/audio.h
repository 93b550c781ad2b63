#pragma once
// audio/: sound as a full model that runs headless. Clips (assets "clip:name"), audio
// sources (play, stop, one-shots, volume, loop, mute), the global pause and the audio
// clock (AudioSystem), and the backends sounds go to: the recording backend every run
// has, which tests and scenario scripts read to know what the player heard, and the
// device the windowed program adds to make them audible.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sound.h"
