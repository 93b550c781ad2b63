/*
 * Keeps the switched-on cars in a vector with the latest at the back, pruning dead handles on each
 * change and skipping them on lookup.
 */
#include "engine/vehicle/vehicle_registry.h"

#include <algorithm>

#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

void VehicleRegistry::add(const Handle<VehicleController>& car) {
    // Removing first keeps one entry per car and moves a car that is added again to the back.
    remove(car);
    cars_.push_back(car);
}

void VehicleRegistry::remove(const Handle<VehicleController>& car) {
    // Also forgets cars destroyed without being switched off.
    std::erase_if(cars_, [&](const Handle<VehicleController>& h) { return !h || h.id() == car.id(); });
}

VehicleController* VehicleRegistry::newest() const {
    for (auto it = cars_.rbegin(); it != cars_.rend(); ++it)
        if (VehicleController* car = it->get()) return car;
    return nullptr;
}

}  // namespace kerbside
