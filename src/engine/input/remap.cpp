/*
 * Changes a set of bindings in place so that one named control answers to the input just chosen.
 * Keys and pad buttons share moveTo(), which takes the input away from the other controls, while
 * pad axes are swapped so that none is left without one. Names lead to driving controls through
 * the member pointers of kDrivingControls, and to actions through the list in the bindings.
 */
#include "engine/input/remap.h"

#include <algorithm>

namespace kerbside {

namespace {

// Each of these two serves twice in moveTo(): as the input no control may be remapped to, and as
// the one added back to the pause.
constexpr Key kPauseKey = Key::Escape;
constexpr PadButton kPauseButton = PadButton::Start;

// Every control of the layout by name, driving controls first, then the actions.
std::vector<std::string_view> allControls() {
    std::vector<std::string_view> names;
    for (const DrivingControl& d : kDrivingControls) names.push_back(d.name);
    for (const char* a : kActionNames) names.push_back(a);
    return names;
}

const DrivingControl* driving(std::string_view control) {
    for (const DrivingControl& d : kDrivingControls)
        if (control == d.name) return &d;
    return nullptr;
}

ActionBinding* actionOf(DriveBindings& b, std::string_view control) {
    // Checked before the search, so a name that is no action never gets an entry.
    if (std::find(std::begin(kActionNames), std::end(kActionNames), control) == std::end(kActionNames))
        return nullptr;
    for (ActionBinding& a : b.actions)
        if (a.action == control) return &a;
    // A known action missing from the bindings gets an empty entry, so that it can be bound.
    return &b.actions.emplace_back(ActionBinding{std::string(control), {}, {}});
}

std::vector<Key>* keysOf(DriveBindings& b, std::string_view control) {
    if (const DrivingControl* d = driving(control)) return &(b.*d->keys);
    ActionBinding* a = actionOf(b, control);
    return a ? &a->keys : nullptr;
}

std::vector<PadButton>* buttonsOf(DriveBindings& b, std::string_view control) {
    // A driving control without a button list gives null, which makes moveTo() refuse the button.
    if (const DrivingControl* d = driving(control)) return d->buttons ? &(b.*d->buttons) : nullptr;
    ActionBinding* a = actionOf(b, control);
    return a ? &a->pad : nullptr;
}

// `wanted` as the control's only one (the pause keeps `pauseToo` beside it), taken from
// every other control that had it.
template <class Input, class Lookup>
RemapResult moveTo(DriveBindings& b, std::string_view control, Input wanted, Input pauseToo, Lookup of) {
    RemapResult result;
    std::vector<Input>* own = of(b, control);
    if (!own || wanted == pauseToo) return result;
    for (std::string_view other : allControls()) {
        if (other == control) continue;
        std::vector<Input>* theirs = of(b, other);
        // If several controls had the input, all of them lose it and `takenFrom` names the last in
        // allControls() order.
        if (theirs && std::erase(*theirs, wanted) > 0) result.takenFrom = std::string(other);
    }
    *own = {wanted};
    if (control == "pause") own->push_back(pauseToo);
    result.bound = true;
    return result;
}

}  // namespace

bool padAxisControl(std::string_view control) {
    const DrivingControl* d = driving(control);
    return d && d->axis;
}

bool layoutControl(std::string_view control) {
    const std::vector<std::string_view> names = allControls();
    return std::find(names.begin(), names.end(), control) != names.end();
}

RemapResult remapKey(DriveBindings& b, std::string_view control, Key key) {
    return moveTo(b, control, key, kPauseKey, keysOf);
}

RemapResult remapPadButton(DriveBindings& b, std::string_view control, PadButton button) {
    return moveTo(b, control, button, kPauseButton, buttonsOf);
}

RemapResult remapPadAxis(DriveBindings& b, std::string_view control, PadAxis axis) {
    RemapResult result;
    const DrivingControl* d = driving(control);
    if (!d || !d->axis) return result;
    PadAxis& own = b.*d->axis;
    for (const DrivingControl& other : kDrivingControls) {
        // The member pointers are compared, so the control itself, and any other sharing its axis
        // field, is passed over.
        if (!other.axis || other.axis == d->axis || b.*other.axis != axis) continue;
        // The old axis is handed over before `own` is overwritten. With gas on RightTrigger and
        // brake on LeftTrigger, moving the brake to RightTrigger writes LeftTrigger to the gas
        // first; the other way round, both would end on RightTrigger.
        b.*other.axis = own;
        result.swappedWith = other.name;
        break;
    }
    own = axis;
    result.bound = true;
    return result;
}

}  // namespace kerbside
