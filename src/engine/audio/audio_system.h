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
// The advert mute is a second switch, the advert layer's own, separate from the pause
// that the game sets and clears: while a full-screen advert is up the game keeps running,
// but nothing of it is heard. What plays holds its place on the device and goes on when
// the advert closes; a sound started under the mute plays silently (not in played()),
// except a looping source, which waits and is heard when the mute lifts, so that music
// started under an advert is not lost. Neither switch lifts the other.
//
// The audio clock runs in real (unscaled) time, as sound does, and stands still while
// the pause is on; a source plays for its clip's length of that clock.
//
// At the end of every frame the audio system tells the device how each source that has
// sounded now sounds (volume, pitch, place: AudioSource::control()), where the listener
// is (the newest active AudioListener; with none, sounds are heard as if close by), and
// how much real time went by, which is what a WAV file renders.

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
    explicit AudioSystem(Runtime& runtime);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool paused() const { return paused_; }
    void setPaused(bool paused);

    // The advert layer's mute (see above).
    bool advertMuted() const { return advertMuted_; }
    void setAdvertMuted(bool muted);

    // The device that makes sounds audible (the windowed program's mixer); none in
    // headless runs. It hears what the recording backend hears.
    void setDevice(std::unique_ptr<AudioBackend> device);
    AudioBackend* device() { return device_.get(); }

    // For AudioListener: the newest listener switched on is the one heard from.
    void addListener(const Handle<Component>& listener);
    void removeListener(const Handle<Component>& listener);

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
    // The device holds still while either switch is on.
    void holdDevice();
    void startWaiting();
    void endOfFrame();
    void track(const Handle<Component>& source);

    Runtime& runtime_;
    bool paused_ = false;
    bool advertMuted_ = false;
    double pausedAt_ = 0;     // unscaled time the pause began
    double pausedTotal_ = 0;  // unscaled seconds spent paused before that
    RecordingAudioBackend recorder_;
    std::unique_ptr<AudioBackend> device_;
    std::vector<Sound> waiting_;  // looping sources started during the pause or the advert mute
    std::deque<Sound> suppressed_;
    std::vector<Handle<Component>> sources_;    // sources that have sounded, followed each frame
    std::vector<Handle<Component>> listeners_;  // newest last
};

}  // namespace kerbside
