/*
 * Registers the wheel's tunable fields by name and answers the contact query through the car's
 * controller, which is asked by wheel index.
 */
#include "engine/vehicle/vehicle_wheel.h"

#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

void VehicleWheel::reflect(TypeBuilder<VehicleWheel>& t) {
    t.field("radius", &VehicleWheel::radius);
    t.field("suspensionRestLength", &VehicleWheel::suspensionRestLength);
    t.field("stiffness", &VehicleWheel::stiffness);
    t.field("damping", &VehicleWheel::damping);
    t.field("friction", &VehicleWheel::friction);
    t.field("isFront", &VehicleWheel::isFront);
    t.field("isDriven", &VehicleWheel::isDriven);
    t.field("model", &VehicleWheel::model);
}

bool VehicleWheel::inContact() const {
    // Without a live controller the wheel reports no contact, and index_, which starts at -1, is
    // not used.
    const VehicleController* car = vehicle_.get();
    return car && car->wheelInContact(index_);
}

}  // namespace kerbside
