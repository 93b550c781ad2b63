#pragma once
// Sound: one sound as it starts, what the audio system hands its backends.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"

namespace kerbside {

class Component;

struct Sound {
    std::shared_ptr<AudioClip> clip;
    Handle<Component> source;  // the AudioSource
    std::string sourcePath;    // its object's path, kept for when the source is gone
    bool oneShot = false;
    bool loop = false;
    // A muted source plays on silently: the device keeps its place in the clip, but
    // nobody hears it.
    bool muted = false;
    // The source's volume times the one-shot's scale, 0..1.
    float volume = 1;
    // The game clock (scaled seconds) when the sound started.
    double time = 0;

    const std::string& clipName() const { return clip->name(); }
};

}  // namespace kerbside
