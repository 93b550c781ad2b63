/*
 * Blinks the named lamps of a car and sounds the relay. setOn() and update() both end in
 * showLamps(), which switches the lamps only when the lit state or the car has changed. on_ is the
 * switch itself and lit_ the state last given to the lamps, so they differ in the dark half of a
 * flash. The lamp handles are cached for one car, and findLamps() rebuilds them for another.
 */
#include "engine/vehicle/vehicle_dashboard_button.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_registry.h"

namespace kerbside {

void VehicleDashboardButton::reflect(TypeBuilder<VehicleDashboardButton>& t) {
    t.field("lampNames", &VehicleDashboardButton::lampNames);
    t.field("cancels", &VehicleDashboardButton::cancels);
    t.field("vehicle", &VehicleDashboardButton::vehicle);
    t.field("blinkRate", &VehicleDashboardButton::blinkRate);
    t.field("tick", &VehicleDashboardButton::tick);
    t.op("Toggle", &VehicleDashboardButton::Toggle);
}

void VehicleDashboardButton::setOn(bool on) {
    if (on) {
        // setOn(false) skips this loop, so two buttons that list each other do not recurse.
        for (const auto& other : cancels)
            if (VehicleDashboardButton* b = other.get(); b && b != this) b->setOn(false);
    }
    on_ = on;
    phase_ = 0;
    showLamps(on);
}

void VehicleDashboardButton::update() {
    if (!on_) return;
    float rate = blinkRate;
    if (!std::isfinite(rate) || rate <= 0) {
        if (!rateReported_)
            runtime().log().error("VehicleDashboardButton on " + gameObject().path() + ": blinkRate " +
                                  std::to_string(blinkRate) + " refused: it must be above 0; using 1.5");
        // Set once and kept, so a bad rate is logged once per button and not every frame.
        rateReported_ = true;
        rate = 1.5f;
    }
    // At 1.5 flashes a second a frame of 0.02 s adds 0.03; fmod keeps the phase below 1 even after
    // a long frame.
    phase_ = std::fmod(phase_ + static_cast<float>(runtime().time().deltaTime()) * rate, 1.0f);
    showLamps(phase_ < 0.5f);
}

void VehicleDashboardButton::showLamps(bool lit) {
    VehicleController* car = vehicle.get();
    if (!car) car = runtime().service<VehicleRegistry>().newest();
    if (!car) return;
    // The cached handles belong to another car here, so the new lamps are set even if lit is
    // unchanged.
    if (lampsOf_.get() != car)
        findLamps(*car);
    else if (lit == lit_)
        return;
    if (lit != lit_) playTick(lit);
    lit_ = lit;
    for (const auto& lamp : lamps_)
        if (SceneObject* o = lamp.get()) o->setActive(lit);
}

void VehicleDashboardButton::playTick(bool lit) {
    if (!tick) return;
    if (AudioSource* relay = gameObject().getComponent<AudioSource>(); relay && relay->isActiveAndEnabled())
        relay->playOneShot(tick, lit ? 1.0f : 0.6f);
}

void VehicleDashboardButton::findLamps(VehicleController& car) {
    lampsOf_ = handleOf(car);
    lamps_.clear();
    for (const std::string& name : lampNames) {
        const std::size_t before = lamps_.size();
        car.gameObject().walk([&](SceneObject& o) {
            if (o.name() == name) lamps_.push_back(o.handle());
            return true;
        });
        if (lamps_.size() == before)
            runtime().log().warning("VehicleDashboardButton on " + gameObject().path() + ": the car " +
                                    car.gameObject().path() + " has no lamp named \"" + name + "\"");
    }
}

}  // namespace kerbside
