// The on-screen driving controls: two mirrored sets, one placed for each driving side,
// and three layouts of a set (steering wheel, buttons, tilt). The layout shows the
// chosen set's controls for the steering choice, hides everything else and binds the
// shown controls to the car's inputs.

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/preference_store.h"
#include "engine/vehicle/vehicle_mobile_controls.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

using Ref = MyGameManager::ObjectRef MyGameManager::*;

struct ControlSet {
    Ref gas, brake, tiltBrake, left, right, steering;
};

const ControlSet kLeftSide{&MyGameManager::Gas1,  &MyGameManager::Brake1, &MyGameManager::Brake3,
                           &MyGameManager::Left1, &MyGameManager::Right1, &MyGameManager::Steering1};
const ControlSet kRightSide{&MyGameManager::Gas2,  &MyGameManager::Brake2, &MyGameManager::Brake4,
                            &MyGameManager::Left2, &MyGameManager::Right2, &MyGameManager::Steering2};

// Which roles of a set a steering choice shows, in the set's order.
struct Layout {
    bool gas, brake, tiltBrake, left, right, steering;
};
constexpr Layout kSteeringWheel{true, true, false, false, false, true};
constexpr Layout kButtons{true, true, false, true, true, false};
constexpr Layout kTilt{true, false, true, false, false, false};

}  // namespace

void MyGameManager::LeftOrRightManual() {
    PreferenceStore& prefs = runtime().prefs();
    const std::int32_t controls = keys::get(prefs, keys::Controls);
    if (controls < 1 || controls > 3) return;
    const Layout& layout = controls == 1 ? kSteeringWheel : controls == 2 ? kButtons : kTilt;

    const std::string side = keys::get(prefs, keys::DrivingSide);
    if (side == "L" || side == "R") {
        const ControlSet& chosen = side == "L" ? kLeftSide : kRightSide;
        const ControlSet& other = side == "L" ? kRightSide : kLeftSide;
        const Ref otherRefs[] = {other.gas,  other.brake, other.tiltBrake,
                                 other.left, other.right, other.steering};
        for (int i = 0; i < 6; ++i) setShown(this->*otherRefs[i], false);

        const Ref refs[] = {chosen.gas,  chosen.brake, chosen.tiltBrake,
                            chosen.left, chosen.right, chosen.steering};
        const bool shown[] = {layout.gas,  layout.brake, layout.tiltBrake,
                              layout.left, layout.right, layout.steering};
        for (int i = 0; i < 6; ++i) setShown(this->*refs[i], shown[i]);

        if (VehicleMobileControls* binder = ControlsBinder.get()) {
            binder->gas = this->*chosen.gas;
            binder->brake = layout.tiltBrake ? this->*chosen.tiltBrake : this->*chosen.brake;
            if (layout.left) binder->left = this->*chosen.left;
            if (layout.right) binder->right = this->*chosen.right;
            if (layout.steering) binder->steeringWheel = this->*chosen.steering;
        } else {
            configError("ControlsBinder is not set; the controls drive nothing");
        }
    }
    TransmissionDecision();
}

}  // namespace kerbside
