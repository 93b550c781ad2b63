/*
 * Turns one control's bindings into words and writes them on the Text beside the component.
 * refresh() asks the DeviceInput service for the current layout, describeBinding finds the control
 * in it, and the small helpers join the names. Nothing of the layout is kept here, so a later
 * refresh follows a remap.
 */
#include "engine/input/binding_text.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/device_input.h"
#include "engine/ui/text.h"

namespace kerbside {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator is skipped while the result is still empty: "W" and "Up" give "W, Up".
    for (const std::string& n : names) (out += out.empty() ? "" : ", ") += n;
    return out;
}

std::string keyWords(const std::vector<Key>& keys) {
    std::vector<std::string> names;
    for (Key k : keys) names.emplace_back(keyName(k));
    return names.empty() ? "-" : joined(names);
}

std::string padWords(const std::vector<PadButton>& buttons, std::optional<PadAxis> axis) {
    std::vector<std::string> names;
    if (axis) names.emplace_back(padAxisName(*axis));
    for (PadButton b : buttons) names.emplace_back(padButtonName(b));
    return names.empty() ? "-" : joined(names);
}

}  // namespace

// Driving controls are tried before actions. Their table entry holds member pointers into the
// bindings, and a null button or axis pointer means the pad has no such part for that control.
std::string describeBinding(const DriveBindings& bindings, const std::string& control, bool keyboard) {
    for (const DrivingControl& d : kDrivingControls) {
        if (control != d.name) continue;
        if (keyboard) return keyWords(bindings.*d.keys);
        const std::vector<PadButton> none;
        return padWords(d.buttons ? bindings.*d.buttons : none,
                        d.axis ? std::optional<PadAxis>(bindings.*d.axis) : std::nullopt);
    }
    if (const ActionBinding* action = bindings.action(control))
        return keyboard ? keyWords(action->keys) : padWords(action->pad, std::nullopt);
    return "";
}

void BindingText::reflect(TypeBuilder<BindingText>& t) {
    t.field("control", &BindingText::control);
    t.field("device", &BindingText::device);
}

void BindingText::refresh() {
    const bool keyboard = device == "keyboard";
    const std::string shown = describeBinding(runtime().service<DeviceInput>().bindings(), control, keyboard);
    // describeBinding takes anything but the keyboard as the pad, so a misspelled device would
    // still get words; the second test catches it.
    if (shown.empty() || (!keyboard && device != "gamepad")) {
        if (!reported_)
            runtime().log().error("BindingText on " + gameObject().path() + ": \"" + control +
                                  "\" on the \"" + device + "\" is not a control of the key and pad layout");
        // One flag serves both errors, so repeated refreshes log at most one message.
        reported_ = true;
        return;
    }
    if (Text* text = gameObject().getComponent<Text>())
        text->text = shown;
    else if (!reported_) {
        runtime().log().error("BindingText on " + gameObject().path() + ": there is no Text to write to");
        reported_ = true;
    }
}

}  // namespace kerbside
