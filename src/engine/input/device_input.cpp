/*
 * Turns key, button and axis changes into the input of the car being driven. A new press is first
 * offered to the edited field, the listener or the window; a key or button taken there goes no
 * further, and an untaken one is recorded and may shift a gear or press an action. Recorded
 * changes end in apply(), which hands the car its input only when that differs from what it was
 * last given. The fixed-step hook repeats this comparison, so a new car is noticed without a
 * device event.
 */
#include "engine/input/device_input.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/active_input.h"
#include "engine/input/bindings_file.h"
#include "engine/input/input_action.h"
#include "engine/input/pointer_input.h"
#include "engine/input/window_navigation.h"
#include "engine/ui/text_entry.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_registry.h"

namespace kerbside {

DeviceInput::DeviceInput(Runtime& runtime) : runtime_(runtime) {
    // A car spawned while a key is held gets it at the next step, not at the next key.
    runtime_.addFixedStepHook([this] { apply(); });
}

// False lets the caller record the control as held, so a key pressed under a cover can drive once
// the cover goes.
bool DeviceInput::offer(const DevicePress& press) {
    if (covered()) return false;
    if (TextEntry* entry = editingText()) {
        editKey(*entry, press);
        return true;
    }
    if (listener_) {
        // The listener may replace or clear itself while it runs.
        const Listener listener = listener_;
        // The listener's answer is final: a press it declines goes to the game, not to the window.
        return listener(press);
    }
    return navigateWindow(runtime_, press);
}

void DeviceInput::setKey(Key key, bool down) {
    // A key already held is not offered again when its down event repeats. A taken press returns
    // before it is recorded, so its later release changes nothing.
    if (down && !keys_.held(key) && offer({.key = key})) return;
    // set() stands first so that the key is recorded even while covered; the other way round, the
    // short circuit would skip it.
    const bool pressed = keys_.set(key, down) && !covered();
    if (pressed) {
        if (const std::optional<GearShift> gear = bindings_.shiftFor(key)) shift(*gear);
        if (const ActionBinding* action = bindings_.actionFor(key)) pressAction(runtime_, action->action);
    }
    apply();
}

void DeviceInput::setPadButton(PadButton button, bool down) {
    if (down && !pad_.held(button) && offer({.button = button})) return;
    const bool pressed = pad_.setButton(button, down) && !covered();
    if (pressed) {
        if (const std::optional<GearShift> gear = bindings_.shiftFor(button)) shift(*gear);
        if (const ActionBinding* action = bindings_.actionFor(button)) pressAction(runtime_, action->action);
    }
    apply();
}

void DeviceInput::setPadAxis(PadAxis axis, float value) {
    // Only crossing half travel counts as a push: 0.3 to 0.6 is offered, 0.6 to 0.9 is not, until
    // the axis has been back under 0.5.
    const bool wasPast = std::abs(pad_.axis(axis)) >= 0.5f;
    pad_.setAxis(axis, value);
    // An axis is always recorded (it has no "up" to come later); the push is offered.
    const float now = pad_.axis(axis);
    if (!wasPast && std::abs(now) >= 0.5f) offer({.axis = axis, .value = now});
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

std::string DeviceInput::keepBindings(DriveBindings bindings) {
    setBindings(std::move(bindings));
    if (!layoutFolder_) return "";
    // Saves the member, since the parameter was moved from above.
    std::string error = saveBindings(*layoutFolder_, bindings_);
    if (!error.empty())
        runtime_.log().error("DeviceInput: the new keys and pad layout is not saved: " + error);
    return error;
}

void DeviceInput::setListener(Listener listener) {
    listener_ = std::move(listener);
    apply();
}

void DeviceInput::clearListener() {
    listener_ = nullptr;
    apply();
}

TextEntry* DeviceInput::editingText() const {
    TextEntry* entry = runtime_.findService<TextEntry>();
    return entry && entry->editing() ? entry : nullptr;
}

void DeviceInput::editKey(TextEntry& entry, const DevicePress& press) {
    if (press.key == Key::Backspace) {
        entry.backspace();
    } else if (press.key == Key::Enter || press.key == Key::Escape || press.button == PadButton::A ||
               press.button == PadButton::B) {
        entry.end();
    }
}

bool DeviceInput::covered() const {
    const PointerInput* pointers = runtime_.findService<PointerInput>();
    return pointers && pointers->covered();
}

VehicleInput DeviceInput::driveInput() const {
    // Under an advert, a panel listening to the keys or a field being typed into, the
    // car is let go; keys still held drive again once it closes.
    if (covered() || listener_ || editingText()) return {};
    // Qualified, because the member of the same name hides the free function.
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
    // Also true with no car at all: given_ still follows wanted, so a held key is reported to
    // ActiveInput once, not at every step.
    if (car == before) {
        if (car && wanted != given_) car->setInput(wanted);
        given_ = wanted;
        return;
    }
    if (before && given_ != VehicleInput{}) before->setInput(VehicleInput{});
    driving_ = car ? handleOf(*car) : Handle<VehicleController>();
    // The new car has been given nothing yet, so a throttle of 1 still held differs from this and
    // is passed on below.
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
