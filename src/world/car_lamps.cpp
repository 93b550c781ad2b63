#include "world/car_lamps.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_controller.h"
#include "world/ai_move.h"

namespace kerbside {
namespace {

constexpr const char* kEmission = "_EMISSION";
// A resting foot on the pedal is no braking to the car behind.
constexpr float kBrakeLit = 0.05f;

void setLit(MeshRenderer& body, std::size_t slot, bool lit) {
    if (slot >= body.materials.size() || !body.materials[slot]) return;
    Material& m = *body.materials[slot];
    if (lit)
        m.enableKeyword(kEmission);
    else
        m.disableKeyword(kEmission);
}

}  // namespace

CarLampState lampsForDriver(float brakePedal, int gear) {
    return {brakePedal > kBrakeLit, gear < 0};
}

CarLampState lampsForTraffic(float speed, float drivingSpeed) {
    return {speed < drivingSpeed, false};
}

bool CarLamps::ownLampMaterials(MeshRenderer& body) {
    if (body.materials.size() < kCarSubMeshes) return false;
    for (std::size_t slot : {kBrakeSlot, kReversingSlot}) {
        auto& m = body.materials[slot];
        // A copy keeps the name, so the renderer draws it with the catalogue's colours.
        if (m) m = std::make_shared<Material>(*m);
    }
    return true;
}

void CarLamps::show(MeshRenderer& body, const CarLampState& state) {
    setLit(body, kBrakeSlot, state.brake);
    setLit(body, kReversingSlot, state.reversing);
}

void CarLamps::start() {
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true)) {
        if (r->materials.size() >= kCarSubMeshes) {
            body_ = r;
            break;
        }
    }
    if (!body_ || !ownLampMaterials(*body_)) {
        body_ = nullptr;
        runtime().log().error(gameObject().path() + ": CarLamps finds no car body with " +
                              std::to_string(kCarSubMeshes) + " materials; its lamps stay as they are");
        return;
    }
    show(*body_, state_);
}

void CarLamps::findDriver() {
    // A component whose destruction is pending is no longer the car's, as a look-up sees it.
    if (driver_ && driver_->destroyRequested()) driver_ = nullptr;
    if (traffic_ && traffic_->destroyRequested()) traffic_ = nullptr;
    if (driver_ || traffic_) return;
    if (const auto* car = gameObject().getComponent<VehicleController>())
        driver_ = handleOf(*car);
    else if (const auto* ai = gameObject().getComponent<AIMove>())
        traffic_ = handleOf(*ai);
}

void CarLamps::lateUpdate() {
    if (!body_) return;
    findDriver();
    CarLampState state = state_;
    if (const auto* car = driver_.get())
        state = lampsForDriver(car->combinedInput().brake, car->gear());
    else if (const auto* ai = traffic_.get())
        state = lampsForTraffic(ai->speed, AIMove::kDrivingSpeed);
    // The lamp materials are this car's own: nothing else switches them.
    if (state == state_) return;
    state_ = state;
    show(*body_, state_);
}

}  // namespace kerbside
