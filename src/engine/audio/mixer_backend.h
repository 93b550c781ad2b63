#pragma once
// MixerBackend: a backend that plays sounds on the game's mixer (mixer.h). The sound
// card and the WAV file are both one of these; they differ only in who pulls the
// mixed samples out, and when.

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"

namespace kerbside {

class MixerBackend : public AudioBackend {
  public:
    MixerBackend() : mixer_(std::make_shared<Mixer>()) {}

    void play(const Sound& sound) override;
    void oneShot(const Sound& sound) override;
    void stop(const Handle<Component>& source) override;
    void pause(bool paused) override { mixer_->setHeld(paused); }
    void control(const Handle<Component>& source, const SourceControl& control) override;
    void listen(const ListenerPose& listener) override { mixer_->setListener(listener); }

    Mixer& mixer() { return *mixer_; }
    static Mixer::SourceId idOf(const Handle<Component>& source);

  protected:
    // Shared with the device's thread, which may still hold it while the backend goes.
    std::shared_ptr<Mixer> mixer_;
};

}  // namespace kerbside
