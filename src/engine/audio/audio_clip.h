#pragma once
// AudioClip: a sound of the content, shared by name ("clip:horn" in a scene file). The
// game has no sound files: the clip catalogue (clip_catalogue.h) gives each clip its
// length and the synthesiser that makes its samples, mono at kSampleRate, made the
// first time something asks for them. A clip nobody described (code and tests may ask
// for any name) is silent and lasts one second unless told otherwise; its length
// decides how long a source that plays it counts as playing.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/asset.h"

namespace kerbside {

class AudioClip : public Asset {
  public:
    static constexpr const char* kAssetKind = "clip";
    static constexpr int kSampleRate = 48000;
    using Samples = std::vector<float>;

    double length() const { return length_; }
    // Seconds, 0 or more; a negative or non-finite length is refused (false) and the
    // old one kept.
    bool setLength(double seconds);

    // The clip's synthesiser; it must give round(length × kSampleRate) samples, and the
    // clip's length becomes `seconds`. Refused (false) like setLength.
    bool setSynth(double seconds, std::function<Samples()> synth);
    // The samples, synthesised on the first call (from any thread; callers share one
    // copy). Null for a clip without a synthesiser.
    std::shared_ptr<const Samples> samples() const;

  private:
    double length_ = 1.0;
    std::function<Samples()> synth_;
    mutable std::mutex made_;
    mutable std::shared_ptr<const Samples> samples_;
};

}  // namespace kerbside
