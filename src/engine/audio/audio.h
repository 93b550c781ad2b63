#pragma once
// audio/: sound as a full model that runs headless. Clips (assets "clip:name")
// synthesised from the clip catalogue (clip_catalogue.h, synth/), audio sources (play,
// stop, one-shots, volume, pitch, loop, mute, 3D place) and the listener, the global
// pause, the advert mute and the audio clock (AudioSystem), the game's own mixer, and
// the backends sounds go to: the recording backend every run has, which tests and
// scenario scripts read to know what the player heard, and one device over the mixer:
// the sound card (SDL2) or a WAV file.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_catalogue.h"
#include "engine/audio/mixer.h"
#include "engine/audio/mixer_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/audio/sound.h"
#include "engine/audio/wav_file_backend.h"
#include "engine/audio/wav_writer.h"
