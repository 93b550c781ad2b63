#include "engine/input/device_input.h"

#include "engine/core/runtime.h"
#include "engine/input/active_input.h"
#include "engine/input/input_action.h"
#include "engine/input/pointer_input.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_registry.h"

namespace kerbside {

DeviceInput::DeviceInput(Runtime& runtime) : runtime_(runtime) {
    // A car spawned while a key is held gets it at the next step, not at the next key.
    runtime_.addFixedStepHook([this] { apply(); });
}

void DeviceInput::setKey(Key key, bool down) {
    const bool pressed = keys_.set(key, down) && !covered();
    if (pressed) {
        if (const std::optional<GearShift> gear = bindings_.shiftFor(key)) shift(*gear);
        if (const ActionBinding* action = bindings_.actionFor(key)) pressAction(runtime_, action->action);
    }
    apply();
}

void DeviceInput::setPadButton(PadButton button, bool down) {
    const bool pressed = pad_.setButton(button, down) && !covered();
    if (pressed) {
        if (const std::optional<GearShift> gear = bindings_.shiftFor(button)) shift(*gear);
        if (const ActionBinding* action = bindings_.actionFor(button)) pressAction(runtime_, action->action);
    }
    apply();
}

void DeviceInput::setPadAxis(PadAxis axis, float value) {
    pad_.setAxis(axis, value);
    apply();
}

void DeviceInput::releaseKeyboard() {
    keys_.releaseAll();
    apply();
}

void DeviceInput::releaseGamepad() {
    pad_.releaseAll();
    apply();
}

void DeviceInput::setBindings(DriveBindings bindings) {
    bindings_ = std::move(bindings);
    apply();
}

bool DeviceInput::covered() const {
    const PointerInput* pointers = runtime_.findService<PointerInput>();
    return pointers && pointers->covered();
}

VehicleInput DeviceInput::driveInput() const {
    // Under an advert the car is let go; keys still held drive again once it closes.
    if (covered()) return {};
    return kerbside::driveInput(keys_, pad_, bindings_);
}

VehicleController* DeviceInput::drivenCar() const {
    const VehicleRegistry* cars = runtime_.findService<VehicleRegistry>();
    return cars ? cars->newest() : nullptr;
}

void DeviceInput::apply() {
    VehicleController* car = drivenCar();
    const VehicleInput wanted = driveInput();
    // Driving with the keys or the pad sends the on-screen controls aside.
    if (wanted != given_ && wanted != VehicleInput{})
        runtime_.service<ActiveInput>().used(ActiveInput::Source::Device);
    VehicleController* before = driving_.get();
    if (car == before) {
        if (car && wanted != given_) car->setInput(wanted);
        given_ = wanted;
        return;
    }
    if (before && given_ != VehicleInput{}) before->setInput(VehicleInput{});
    driving_ = car ? handleOf(*car) : Handle<VehicleController>();
    given_ = VehicleInput{};
    if (car && wanted != VehicleInput{}) {
        car->setInput(wanted);
        given_ = wanted;
    }
}

void DeviceInput::shift(GearShift gear) {
    VehicleController* car = drivenCar();
    if (!car) return;
    switch (gear) {
        case GearShift::Up:
            car->GearUp();
            break;
        case GearShift::Down:
            car->GearDown();
            break;
        case GearShift::Reverse:
            car->GearReverse();
            break;
    }
}

}  // namespace kerbside
