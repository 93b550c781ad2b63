#pragma once
// CarLamps: the lamps of one car lit from what the car is doing. The brake lamps glow
// while the driver brakes (the player's car) or while the car stands or slows (AI
// traffic, which has no pedal: below its driving speed); the reversing lamps glow in
// reverse gear. A lamp glows through its material's "_EMISSION" keyword; the catalogue
// shares one lamp material between cars (the showcase's brake lights are switched
// through it), so at start-up the car's body renderer (the first MeshRenderer under the
// car with the seven car sub-meshes) gets its own copies of the brake and reversing
// materials, and switching them lights this car alone. A car whose model has fewer
// sub-meshes is logged once and keeps its shared materials untouched. Every car of the
// town runs this every frame, so the car's controller is found once and the materials
// are only switched when what they show changes.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class AIMove;
class Material;
class MeshRenderer;
class VehicleController;

// What the lamps of a car show this frame.
struct CarLampState {
    bool brake = false;
    bool reversing = false;
    bool operator==(const CarLampState&) const = default;
};

// The player's car: brake pedal 0..1 and gear (-1 reverse).
CarLampState lampsForDriver(float brakePedal, int gear);
// An AI car: the speed it drives at next against its cruising speed.
CarLampState lampsForTraffic(float speed, float drivingSpeed);

class CarLamps : public Component {
  public:
    static constexpr const char* kTypeName = "CarLamps";
    static void reflect(TypeBuilder<CarLamps>&) {}

    // Sub-mesh slots of the car meshes (see the art catalogue's car meshes).
    static constexpr std::size_t kBrakeSlot = 1;
    static constexpr std::size_t kReversingSlot = 5;
    static constexpr std::size_t kCarSubMeshes = 7;

    void start() override;
    void lateUpdate() override;

    const CarLampState& state() const { return state_; }
    // Gives the renderer's lamp slots per-car materials; false when it has too few.
    static bool ownLampMaterials(MeshRenderer& body);
    // Lights or darkens the renderer's lamp slots.
    static void show(MeshRenderer& body, const CarLampState& state);

  private:
    // Finds the car's driver (the player's controller before AI traffic's) until it has one.
    void findDriver();

    MeshRenderer* body_ = nullptr;
    Handle<VehicleController> driver_;
    Handle<AIMove> traffic_;
    CarLampState state_;
};

}  // namespace kerbside
