#pragma once
// VehicleTyreSound: the tyres squealing when the car slides sideways. On a child of
// the car (its own AudioSource holds the squeal's loop, so it does not fight the
// engine's): while the car, wheels on the ground, moves sideways faster than
// `slipFrom` m/s the loop plays, louder and a little higher the harder it slides (full
// at `slipFull`), and it stops once the slide has been over for `holdSeconds`.

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class VehicleTyreSound : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleTyreSound";
    static void reflect(TypeBuilder<VehicleTyreSound>& t);

    float slipFrom = 2.5f;
    float slipFull = 7;
    float holdSeconds = 0.15f;

    void update() override;

    // 0 (gripping) .. 1 (sliding hard) for a sideways speed in m/s.
    float squealFor(float sidewaysSpeed) const;

  private:
    float quietFor_ = 0;  // seconds since the slide ended
};

}  // namespace kerbside
