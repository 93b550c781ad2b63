#pragma once
// AudioBackend: where the audio system's sounds go. The audio system has already
// applied the global pause: a backend is told only of sounds that start while the audio
// runs (and of looping sources when the pause lifts), and of the pause itself so that
// what already plays holds still. The windowed program adds a mixer as a device; every
// run keeps the recording backend (recording_audio_backend.h).

#include "engine/audio/sound.h"

namespace kerbside {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A source starts its clip from the beginning, replacing what it played.
    virtual void play(const Sound& sound) = 0;
    // A clip played over whatever the source plays.
    virtual void oneShot(const Sound& sound) = 0;
    // Everything of that source stops, one-shots included.
    virtual void stop(const Handle<Component>& source) = 0;
    virtual void pause(bool paused) = 0;
};

}  // namespace kerbside
