#pragma once
// KeyframeAnimation: plays a path of poses on its own object, such as a cinematic camera
// move. Each keyframe gives a time (seconds from the start of the path), a local
// position and a local rotation; between two keyframes the position is interpolated
// linearly and the rotation spherically. The playhead runs in scaled game time while the
// component is switched on, so a slow-motion time scale slows the move with everything
// else, and it holds where it is while the component is off. Switching it on for the
// first time starts the path from its first keyframe.
//
// Scene fields: "keyframes" (an array of {"time": 0, "position": [x, y, z],
// "rotation": [x, y, z]}, rotation in Euler degrees, times in ascending order), "loop"
// (start again at the end; off: stay on the last pose) and "time" (the playhead).
// Operation "Play": back to the start, and switched on.
//
// A path whose times go backwards is refused with one error naming the object and the
// keyframe, and the object is left where it is.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/field_codec.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

struct Keyframe {
    float time = 0;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

template <>
struct FieldCodec<Keyframe> : CopyByValue<Keyframe> {
    static FieldType fieldType() { return {FieldKind::Keyframe, FieldKind::Keyframe, {}}; }
    static bool read(Keyframe& out, const nlohmann::json& v, FieldContext& ctx);
    static nlohmann::json write(const Keyframe& k);
};

class KeyframeAnimation : public Component {
  public:
    static constexpr const char* kTypeName = "KeyframeAnimation";
    static void reflect(TypeBuilder<KeyframeAnimation>& t);

    std::vector<Keyframe> keyframes;
    bool loop = false;

    // Seconds into the path.
    double time() const { return time_; }
    // The path's length: the last keyframe's time (0 without keyframes).
    double duration() const;

    void Play();

    void onEnable() override;
    void update() override;

  private:
    // The first keyframe whose time is before the one ahead of it; -1 when in order.
    int firstOutOfOrder() const;
    void apply();

    double time_ = 0;
    bool reported_ = false;  // the out-of-order error is logged once
};

}  // namespace kerbside
