#pragma once
// WalkerStride: a walker's legs swinging as it goes. It watches the walker's own
// position (whatever moves it: Pedestrians, WalkForward, a scenario) and turns the
// children `LegLeft` and `LegRight` about their hips, in opposite phase, one full swing
// every `stride` world units walked; a walker that stands lets its legs settle back
// under it within a fraction of a second. It never moves the walker itself. A walker
// without both legs is logged once and the component does nothing.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class SceneObject;

// The leg's angle about the hip (degrees, forward positive) at `phase` of a swing
// (0..1 is one full stride, left leg forward first) with the swing's peak `swing`.
float legSwingDegrees(float phase, float swing);

class WalkerStride : public Component {
  public:
    static constexpr const char* kTypeName = "WalkerStride";
    static void reflect(TypeBuilder<WalkerStride>& t);

    // World units walked per full swing (two steps) and the swing's peak angle.
    float stride = 1.4f;
    float swing = 28;

    void start() override;
    void lateUpdate() override;

    // The swing of the left leg now, degrees (the right leg swings the other way).
    float leftLegDegrees() const { return angle_; }

  private:
    Handle<SceneObject> left_, right_;
    Vec3 last_{0};
    float phase_ = 0;
    float angle_ = 0;
    bool ready_ = false;
};

}  // namespace kerbside
