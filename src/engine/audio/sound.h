#pragma once
// Sound: one sound as it starts, what the audio system hands its backends; and
// SourceControl, what a playing source may change while it plays.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class Component;

// How a source sounds from moment to moment. The mixer follows it every frame.
struct SourceControl {
    float volume = 1;     // 0..1
    float pitch = 1;      // playback rate: 2 is an octave up; kept within 1/16..16
    float lowPassHz = 0;  // 0: the clip as it is; else a gentle low-pass at that cutoff
    bool muted = false;
    // In 3D: heard from `position`, fainter with distance beyond `minDistance` and gone
    // at `maxDistance`, panned by where it is from the listener.
    bool spatial = false;
    Vec3 position{0, 0, 0};
    float minDistance = 2;
    float maxDistance = 120;
};

// Where the game is heard from: the listener's place and its right-hand direction.
struct ListenerPose {
    Vec3 position{0, 0, 0};
    Vec3 right{1, 0, 0};
};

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
    // The rest of the source's state as it started (its volume and mute are above).
    SourceControl control;

    const std::string& clipName() const { return clip->name(); }
};

}  // namespace kerbside
