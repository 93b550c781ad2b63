/*
 * Reads and writes keyframes as JSON, and moves the owning object along a path of them. Play,
 * onEnable and update each end in apply, which turns the playhead time_ and the keyframe list into
 * a local position and rotation; update also advances the playhead. The list and the playhead are
 * reflected fields that can be set from outside, so apply tests the order of the times on each
 * call and keeps no earlier verdict.
 */
#include "engine/render/keyframe_animation.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

bool FieldCodec<Keyframe>::read(Keyframe& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_object())
        return ctx.fail("expected a keyframe {\"time\", \"position\", \"rotation\"}, found " +
                        codec_detail::jsonKind(v));
    for (const auto& [key, value] : v.items()) {
        (void)value;
        if (key != "time" && key != "position" && key != "rotation")
            return ctx.fail("unknown keyframe key \"" + key +
                            "\" (a keyframe has time, position and rotation)");
    }
    // The reads below use [] on a const json, which is undefined for a missing key, so they depend
    // on this test.
    for (const char* key : {"time", "position", "rotation"})
        if (!v.contains(key)) return ctx.fail(std::string("keyframe has no \"") + key + "\"");

    // Filled in place of out, which is assigned only after all three members are read: a failed
    // read leaves the caller's keyframe as it was.
    Keyframe k;
    ctx.enterField("time");
    bool ok = FieldCodec<float>::read(k.time, v["time"], ctx);
    if (ok && k.time < 0) ok = ctx.fail("a keyframe time is seconds from the start, 0 or more");
    ctx.leaveField();
    if (!ok) return false;
    ctx.enterField("position");
    ok = FieldCodec<Vec3>::read(k.position, v["position"], ctx);
    ctx.leaveField();
    if (!ok) return false;
    ctx.enterField("rotation");
    ok = FieldCodec<Quat>::read(k.rotation, v["rotation"], ctx);
    ctx.leaveField();
    if (!ok) return false;
    out = k;
    return true;
}

nlohmann::json FieldCodec<Keyframe>::write(const Keyframe& k) {
    return {{"time", k.time},
            {"position", FieldCodec<Vec3>::write(k.position)},
            {"rotation", FieldCodec<Quat>::write(k.rotation)}};
}

void KeyframeAnimation::reflect(TypeBuilder<KeyframeAnimation>& t) {
    t.field("keyframes", &KeyframeAnimation::keyframes);
    t.field("loop", &KeyframeAnimation::loop);
    t.field("time", &KeyframeAnimation::time_);
    t.op("Play", &KeyframeAnimation::Play);
}

double KeyframeAnimation::duration() const {
    return keyframes.empty() ? 0.0 : keyframes.back().time;
}

void KeyframeAnimation::Play() {
    // Rewound before the switch, so an onEnable that follows from it already sees time 0. The
    // apply() below sets the first pose even if the component was on before.
    time_ = 0;
    setEnabled(true);
    apply();
}

void KeyframeAnimation::onEnable() {
    apply();
}

void KeyframeAnimation::update() {
    time_ += runtime().time().deltaTime();
    const double length = duration();
    // fmod keeps the overshoot: with length 4, a playhead of 4.5 goes on at 0.5. A length of 0
    // would make fmod return NaN, so it takes the clamp below instead.
    if (loop && length > 0)
        time_ = std::fmod(time_, length);
    else if (time_ > length)
        time_ = length;
    apply();
}

int KeyframeAnimation::firstOutOfOrder() const {
    // Equal neighbouring times pass; the pose then jumps to the later of the two when the playhead
    // reaches them.
    for (std::size_t i = 1; i < keyframes.size(); ++i)
        if (keyframes[i].time < keyframes[i - 1].time) return static_cast<int>(i);
    return -1;
}

void KeyframeAnimation::apply() {
    if (keyframes.empty()) return;
    if (const int bad = firstOutOfOrder(); bad >= 0) {
        if (!reported_) {
            reported_ = true;
            runtime().log().error("KeyframeAnimation on " + gameObject().path() + ": keyframes[" +
                                  std::to_string(bad) + "] comes before keyframes[" +
                                  std::to_string(bad - 1) + "] in time; the path is not played");
        }
        return;
    }
    // The last keyframe at or before the playhead, and the one after it.
    std::size_t next = 0;
    while (next < keyframes.size() && keyframes[next].time <= time_) ++next;
    Transform& pose = transform();
    if (next == 0 || next == keyframes.size()) {
        const Keyframe& k = next == 0 ? keyframes.front() : keyframes.back();
        pose.setLocalPosition(k.position);
        pose.setLocalRotation(k.rotation);
        return;
    }
    const Keyframe& a = keyframes[next - 1];
    const Keyframe& b = keyframes[next];
    const double span = static_cast<double>(b.time) - a.time;  // > 0: b.time > time_ >= a.time
    const auto t = static_cast<float>((time_ - a.time) / span);
    pose.setLocalPosition(math::lerp(a.position, b.position, t));
    pose.setLocalRotation(math::slerp(a.rotation, b.rotation, t));
}

}  // namespace kerbside
