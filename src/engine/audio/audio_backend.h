#pragma once
// AudioBackend: where the audio system's sounds go. The audio system has already
// applied the global pause: a backend is told only of sounds that start while the audio
// runs (and of looping sources when the pause lifts), and of the pause itself so that
// what already plays holds still. Every run keeps the recording backend
// (recording_audio_backend.h); a run that makes sound adds one device: the sound card
// (sdl_audio_device.h) or a WAV file (wav_file_backend.h), both over the game's mixer.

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
    // Once a frame, for each source that has sounded: how it sounds now.
    virtual void control(const Handle<Component>&, const SourceControl&) {}
    // Once a frame: where the game is heard from.
    virtual void listen(const ListenerPose&) {}
    // At the end of each frame: `seconds` of real time have gone by.
    virtual void advance(double) {}
};

}  // namespace kerbside
