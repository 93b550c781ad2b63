#pragma once
// Mixer: the game's own mixer, float, kSampleRate stereo. Voices play clips' samples
// at a pitch (linear interpolation), through an optional low-pass, at a volume, panned
// and attenuated by where they sit from the listener; a master gain that turns down
// when the sum grows loud (and slowly back up), and a soft limiter after it, keep the
// output within full scale. A source has one voice of its own (play replaces it)
// and any number of one-shots over it, up to kMaxVoices in all (past that the oldest
// one-shot gives way).
//
// Thread-safe: the main thread changes voices while the device's thread renders. One
// short lock guards everything; render() holds it for one block's mixing (well under a
// millisecond for ten milliseconds of sound: bench/audio_bench.cpp), and nothing in it
// allocates or waits, so the main thread is never held up for longer.
//
// Gains move smoothly across each rendered block, so volume and position changes
// never click; held() output is silence and every voice keeps its place.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound.h"

namespace kerbside {

class Mixer {
  public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kChannels = 2;
    static constexpr std::size_t kMaxVoices = 64;
    using SourceId = std::uint64_t;
    using Samples = AudioClip::Samples;

    Mixer();

    // `gain` scales the source's volume for this voice (a one-shot's scale).
    void play(SourceId source, std::shared_ptr<const Samples> samples, bool loop, float gain,
              const SourceControl& control);
    void playOneShot(SourceId source, std::shared_ptr<const Samples> samples, float gain,
                     const SourceControl& control);
    // The source's voice and its one-shots.
    void stop(SourceId source);
    void control(SourceId source, const SourceControl& control);
    void setListener(const ListenerPose& listener);
    void setHeld(bool held);
    bool held() const;

    // Mixes `frames` stereo frames into `out` (interleaved left, right), replacing what
    // it held.
    void render(float* out, std::size_t frames);

    std::size_t voiceCount() const;
    // Frames rendered so far, held or not (any thread may ask).
    std::uint64_t renderedFrames() const { return rendered_.load(std::memory_order_relaxed); }
    // Whether `source` has a voice (its own or a one-shot) still sounding.
    bool sounding(SourceId source) const;

  private:
    struct Voice {
        SourceId source = 0;
        std::shared_ptr<const Samples> samples;
        double position = 0;  // in frames of the clip
        bool loop = false;
        bool oneShot = false;
        float gain = 1;
        SourceControl control;
        float left = 0, right = 0;  // gains reached at the end of the last block
        bool fresh = true;          // no block rendered yet: start at the target gains
        float filter = 0;           // low-pass state
        std::uint64_t started = 0;
        bool finished = false;
    };
    void add(Voice voice);
    void targetGains(const Voice& voice, float& left, float& right) const;
    // Mixes one voice over `out`; false when it has finished.
    bool mix(Voice& voice, float* out, std::size_t frames);

    mutable std::mutex lock_;
    std::vector<Voice> voices_;  // capacity kMaxVoices, reserved up front
    ListenerPose listener_;
    bool held_ = false;
    std::uint64_t nextStart_ = 0;
    static constexpr float kCeiling = 0.89f;  // -1 dB
    float masterGain_ = 1;
    std::atomic<std::uint64_t> rendered_{0};
};

}  // namespace kerbside
