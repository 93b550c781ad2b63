#pragma once
// AudioSystem: the global audio pause, the audio clock and the backends. A runtime
// service: runtime.service<AudioSystem>().
//
// The pause (the game's sound setting, and the pause and end-of-level windows) holds
// everything that plays where it is. A sound started while the pause is on is not heard:
//   - a one-shot, or a source that does not loop, is dropped: it is listed in
//     suppressed(), never in played(), and does not play when the pause lifts;
//   - a looping source waits, counts as playing, and is heard (listed in played(), at
//     that game time) when the pause lifts, so that a level started with the sound off
//     gets its music when the player turns the sound on.
// A muted source plays silently and is not listed in played() either.
//
// The audio clock runs in real (unscaled) time, as sound does, and stands still while
// the pause is on; a source plays for its clip's length of that clock.

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"

namespace kerbside {

class Runtime;

class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime) : runtime_(runtime) {}
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool paused() const { return paused_; }
    void setPaused(bool paused);

    // The device that makes sounds audible (the windowed program's mixer); none in
    // headless runs. It hears what the recording backend hears.
    void setDevice(std::unique_ptr<AudioBackend> device);

    // What was heard, oldest first.
    const std::deque<Sound>& played() const { return recorder_.played(); }
    bool wasPlayed(std::string_view clip) const { return recorder_.wasPlayed(clip); }
    std::size_t countPlayed(std::string_view clip) const { return recorder_.countPlayed(clip); }
    // Forgets both what was heard and what was suppressed.
    void clearPlayed();
    // Sounds dropped because they started during the pause, oldest first.
    const std::deque<Sound>& suppressed() const { return suppressed_; }

    // Seconds of unscaled time the audio has run, not counting the pause.
    double clock() const;

    // For AudioSource. Each returns whether the sound plays (heard, muted or waiting
    // for the pause to lift).
    bool play(Sound sound);
    bool oneShot(Sound sound);
    void stop(const Handle<Component>& source);

private:
    template <class F>
    void toBackends(F&& call);
    bool suppress(Sound sound);  // false: it does not play

    Runtime& runtime_;
    bool paused_ = false;
    double pausedAt_ = 0;     // unscaled time the pause began
    double pausedTotal_ = 0;  // unscaled seconds spent paused before that
    RecordingAudioBackend recorder_;
    std::unique_ptr<AudioBackend> device_;
    std::vector<Sound> waiting_;  // looping sources started during the pause
    std::deque<Sound> suppressed_;
};

}  // namespace kerbside
