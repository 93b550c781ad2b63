#pragma once
// AudioClip: a sound of the content, shared by name ("clip:horn" in a scene file). Its
// length decides how long a source that plays it counts as playing; headless runs load
// no sound files, so every clip lasts one second unless told otherwise.

#include "engine/core/asset.h"

namespace kerbside {

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";

    double length() const { return length_; }
    // Seconds, 0 or more; a negative or non-finite length is refused (false) and the
    // old one kept.
    bool setLength(double seconds);

private:
    double length_ = 1.0;
};

}  // namespace kerbside
