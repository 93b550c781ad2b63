/*
 * Runs the panel where the player rebinds controls and moves about by keys or pad. While enabled
 * it is DeviceInput's listener, and each press goes one of two ways: with wait_ set it is tried as
 * the new binding, otherwise it moves the selection, presses a button or closes the panel. Listen
 * sets wait_ and shows the prompt; a binding, a cancel or disabling the panel clears both. Changes
 * go through keep(), which hands the layout to DeviceInput and rewrites the entries.
 */
#include "engine/input/controls_remap.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/binding_text.h"
#include "engine/input/remap.h"
#include "engine/input/ui_navigation.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace kerbside {

namespace {

// An object that is unset or gone is passed over, so the panel works without its optional parts.
void show(const Handle<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

std::string inputName(const DevicePress& press) {
    if (press.key) return std::string(keyName(*press.key));
    if (press.button) return std::string(padButtonName(*press.button));
    return press.axis ? std::string(padAxisName(*press.axis)) : std::string();
}

// The panel's buttons the player can reach now: on the page shown, not under the prompt.
std::vector<SceneObject*> reachable(SceneObject& panel) {
    std::vector<SceneObject*> out;
    for (Button* b : panel.getComponentsInChildren<Button>())
        if (b->isInteractable() && screenCentre(b->gameObject())) out.push_back(&b->gameObject());
    return out;
}

}  // namespace

void ControlsRemap::reflect(TypeBuilder<ControlsRemap>& t) {
    t.field("prompt", &ControlsRemap::prompt);
    t.field("keyPrompt", &ControlsRemap::keyPrompt);
    t.field("padPrompt", &ControlsRemap::padPrompt);
    t.field("notSaved", &ControlsRemap::notSaved);
    t.field("firstSelected", &ControlsRemap::firstSelected);
    t.field("closeButton", &ControlsRemap::closeButton);
    t.field("promptControl", &ControlsRemap::promptControl);
    t.field("controlLabels", &ControlsRemap::controlLabels);
    t.op("Listen", &ControlsRemap::Listen);
    t.op("CancelListen", &ControlsRemap::CancelListen);
    t.op("ResetToDefaults", &ControlsRemap::ResetToDefaults);
}

void ControlsRemap::onEnable() {
    wait_.reset();
    // The opener is noted now, before the keys move the selection within the panel; close() needs
    // it to hand the selection back.
    opener_ = currentOpener(runtime());
    show(prompt, false);
    const Handle<ControlsRemap> self = handleOf(*this);
    // The listener holds a handle and not `this`, so a press that arrives after the panel has gone
    // finds null and is answered with false.
    runtime().service<DeviceInput>().setListener([self](const DevicePress& press) {
        ControlsRemap* panel = self.get();
        return panel && panel->hear(press);
    });
}

void ControlsRemap::onDisable() {
    wait_.reset();
    show(prompt, false);
    runtime().service<DeviceInput>().clearListener();
}

std::string ControlsRemap::waitingFor() const {
    if (!wait_) return "";
    return wait_->keyboard ? "keyboard" : "gamepad";
}

void ControlsRemap::Listen(std::string entry) {
    // The entry splits at its first space: "keyboard gas" gives the device "keyboard" and the
    // control "gas". Without a space the control is empty.
    const std::size_t space = entry.find(' ');
    const std::string device = entry.substr(0, space);
    const std::string control = space == std::string::npos ? "" : entry.substr(space + 1);
    if ((device != "keyboard" && device != "gamepad") || !layoutControl(control)) {
        runtime().log().error(
            "ControlsRemap on " + gameObject().path() + ": \"" + entry +
            "\" is not \"keyboard\" or \"gamepad\" and a control of the key and pad layout");
        return;
    }
    // A second Listen simply replaces the control awaited.
    wait_ = Wait{control, device == "keyboard"};
    showPrompt();
}

void ControlsRemap::CancelListen() {
    wait_.reset();
    show(prompt, false);
}

void ControlsRemap::ResetToDefaults() {
    CancelListen();
    keep(defaultDriveBindings(), "the default keys and pad layout is back");
}

// The answer tells whether the panel took the press. While it waits for a binding it takes them
// all, so none of them also moves the selection.
bool ControlsRemap::hear(const DevicePress& press) {
    if (!isActiveAndEnabled()) return false;
    return wait_ ? heardWhileWaiting(press) : navigate(press);
}

bool ControlsRemap::heardWhileWaiting(const DevicePress& press) {
    // The way out, whichever device is awaited.
    if (press.key == Key::Escape || press.button == PadButton::Start) {
        CancelListen();
        return true;
    }
    // A copy: the remap functions edit it, and the layout in force changes only through keep().
    DriveBindings bindings = runtime().service<DeviceInput>().bindings();
    const std::string& control = wait_->control;
    RemapResult result;
    if (wait_->keyboard && press.key)
        result = remapKey(bindings, control, *press.key);
    else if (!wait_->keyboard && press.button)
        result = remapPadButton(bindings, control, *press.button);
    else if (!wait_->keyboard && press.axis)
        result = remapPadAxis(bindings, control, *press.axis);
    // Anything else (a key while the pad is awaited, a button for a pedal) waits on, unheard.
    if (!result.bound) return true;
    // The message must be built before wait_ is reset, because `control` refers into wait_ and
    // waitingFor() reads it.
    std::string what = control + " on the " + waitingFor() + " is now " + inputName(press);
    if (!result.takenFrom.empty()) what += ", taken from " + result.takenFrom;
    if (!result.swappedWith.empty()) what += ", swapped with " + result.swappedWith;
    wait_.reset();
    show(prompt, false);
    keep(bindings, what);
    return true;
}

void ControlsRemap::keep(const DriveBindings& bindings, const std::string& what) {
    const std::string error = runtime().service<DeviceInput>().keepBindings(bindings);
    // The notice is set both ways, so a save that succeeds hides the one left by an earlier
    // failure. The entries are rewritten in either case, from the layout DeviceInput then holds.
    show(notSaved, !error.empty());
    if (error.empty()) runtime().log().log("Controls: " + what);
    refreshEntries();
}

void ControlsRemap::showPrompt() {
    SceneObject* named = promptControl.get();
    Text* name = named ? named->getComponent<Text>() : nullptr;
    // The prompt borrows the words of the control's own label, found by id: with controlLabels
    // "label-" and control "gas" that is "label-gas". Without such a label, or a Text on it, the
    // bare control name is shown.
    if (name && wait_) {
        const SceneObject* label =
            controlLabels.empty() ? nullptr : gameObject().scene()->findById(controlLabels + wait_->control);
        const Text* words = label ? label->getComponent<Text>() : nullptr;
        name->text = words ? words->text : wait_->control;
    }
    show(keyPrompt, wait_ && wait_->keyboard);
    show(padPrompt, wait_ && !wait_->keyboard);
    show(prompt, wait_.has_value());
}

void ControlsRemap::refreshEntries() {
    for (BindingText* entry : gameObject().getComponentsInChildren<BindingText>(true)) entry->refresh();
}

bool ControlsRemap::navigate(const DevicePress& press) {
    if (const std::optional<Vec2> direction = navigationWay(press)) return moveSelection(*direction);
    if (confirmsSelection(press)) return pressSelected();
    if (goesBack(press) || press.key == Key::Escape || press.button == PadButton::Start) {
        close();
        return true;
    }
    return false;
}

bool ControlsRemap::moveSelection(Vec2 direction) {
    SceneObject* first = firstSelected.get();
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    kerbside::moveSelection(runtime().service<EventSystem>(), reachable(gameObject()), first, direction);
    return true;
}

bool ControlsRemap::pressSelected() {
    SceneObject* selected = selectedAmong(runtime().service<EventSystem>(), reachable(gameObject()));
    // With nothing selected, a confirming press goes to the selection with no direction and
    // presses no button.
    if (!selected) return moveSelection({0, 0});
    // Selected by the keys, it keeps its frame.
    selected->getComponent<Button>()->press();
    return true;
}

void ControlsRemap::close() {
    SceneObject* close = closeButton.get();
    Button* button = close ? close->getComponent<Button>() : nullptr;
    // Pressing the panel's own close button runs whatever is attached to it; the panel is switched
    // off directly only when that button is absent or not interactable.
    if (button && button->isInteractable())
        button->press();
    else
        gameObject().setActive(false);
    // Closed by the keys: they go on from the button that opened the panel.
    if (!isActiveAndEnabled()) returnSelection(runtime(), opener_);
}

}  // namespace kerbside
