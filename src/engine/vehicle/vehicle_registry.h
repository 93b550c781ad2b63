#pragma once
// VehicleRegistry: the cars switched on in this run, in the order they were switched
// on (runtime.service<VehicleRegistry>()). The on-screen controls and the dashboard
// buttons are scene content made before the player's car is spawned, so when they name
// no car of their own they act on the newest one.

#include <vector>

#include "engine/core/handle.h"

namespace kerbside {

class VehicleController;

class VehicleRegistry {
  public:
    void add(const Handle<VehicleController>& car);
    void remove(const Handle<VehicleController>& car);
    // The car switched on last and still on; null when there is none.
    VehicleController* newest() const;

  private:
    std::vector<Handle<VehicleController>> cars_;
};

}  // namespace kerbside
