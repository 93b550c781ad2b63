#pragma once
// VehicleCamera: the chase camera. Its object follows `target` (the level set-up points
// it at the spawned car) in one of three views: 0 chase, behind and above the car; 1
// close, nearer and lower; 2 bonnet, fixed on the car looking ahead. In the two outside
// views the camera swings round behind the car at `followSharpness` (per second; higher
// is stiffer) and looks at a point `lookHeight` above the car, ignoring the car's pitch
// and roll so that bumps do not shake the view; the bonnet view moves with the car.
// It snaps into place when it gets a new target or view. Offsets are in the car's frame
// (x right, y up, z forward).
//
// The Camera that draws the view is on a child object (camera(): the game sets its far
// clip); the AudioSource on the camera's own object plays the horn and the buzzer.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class AudioSource;
class Camera;
class VehicleController;

class VehicleCamera : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleCamera";
    static void reflect(TypeBuilder<VehicleCamera>& t);
    static constexpr int kViewCount = 3;

    Handle<VehicleController> target;
    int view = 0;
    Vec3 chaseOffset{0, 2.2f, -5.8f};
    Vec3 closeOffset{0, 1.6f, -3.9f};
    Vec3 bonnetOffset{0, 1.15f, 0.35f};
    float lookHeight = 1.0f;
    float followSharpness = 5.0f;

    void NextView();

    // The camera among its children (or on its own object); null when there is none.
    Camera* camera() const;
    AudioSource* audioSource() const;

    void start() override;
    void lateUpdate() override;

  private:
    int currentView();

    Handle<VehicleController> following_;
    int shownView_ = -1;
    float yaw_ = 0;  // degrees about +y of the outside views
    bool viewReported_ = false;
};

}  // namespace kerbside
