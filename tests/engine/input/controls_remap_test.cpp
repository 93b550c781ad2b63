// The Controls panel as a place to remap: an entry waits for the next key or pad control
// and binds it (saved at once), the game never hears the key being bound, Escape, Start
// or Cancel give up the wait, a failed save is shown and keeps the old file, and the
// panel is used with the keys or the pad alone.

#include "engine/input/controls_remap.h"

#include <fstream>
#include <sstream>

#include "engine/input/binding_text.h"
#include "engine/input/bindings_file.h"
#include "engine/input/input_action.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "support/test_folder.h"

namespace kerbside::testing {
namespace {

// Drives a ControlsRemap panel with simulated keys, pad buttons and axes, and watches the bindings
// in force, the words on screen, the saved file and the journal. The fixture puts a horn button
// outside the panel whose press writes to the journal, so an empty journal shows that the game did
// not hear the horn's key. Pressing an entry calls Listen with a device and a control; the panel
// then shows its prompt and waits for the next fitting input. A new binding changes the layout in
// DeviceInput, rewrites the words and is saved.
class ControlsRemapTest : public UiTest {
  protected:
    ControlsRemapTest() {
        Button& horn = button("Horn", {1100, 0, 100, 100});
        horn.gameObject().addComponent<InputAction>().action = "horn";
        horn.onClick = {call("Say", std::string("horn"))};

        panelObject = &widget("Panel", {0, 0, 1000, 720});
        // Switched off while its parts and handles are filled in, so that the activation at the
        // end of the constructor finds them set.
        panelObject->setActive(false);
        panelObject->addComponent<Image>();
        panel = &panelObject->addComponent<ControlsRemap>();
        gasKeys = entry("GasKeys", {100, 500, 200, 100}, "keyboard gas");
        gasPad = entry("GasPad", {400, 500, 200, 100}, "gamepad gas");
        hornKeys = entry("HornKeys", {100, 300, 200, 100}, "keyboard horn");
        Button& close = button("Close", {800, 600, 150, 100}, panelObject);
        close.onClick = {UiBinding::setActive(panelObject->handle(), false)};
        SceneObject& prompt = widget("Prompt", {0, 0, 1000, 720}, panelObject);
        prompt.addComponent<Image>();
        SceneObject& keyWords = widget("KeyWords", {0, 400, 1000, 100}, &prompt);
        SceneObject& padWords = widget("PadWords", {0, 400, 1000, 100}, &prompt);
        SceneObject& awaited = widget("Awaited", {0, 600, 1000, 100}, &prompt);
        awaited.addComponent<Text>();
        panel->promptControl = awaited.handle();
        SceneObject& notSaved = widget("NotSaved", {0, 0, 500, 50}, panelObject);
        notSaved.setActive(false);
        panel->prompt = prompt.handle();
        panel->keyPrompt = keyWords.handle();
        panel->padPrompt = padWords.handle();
        panel->notSaved = notSaved.handle();
        panel->firstSelected = gasKeys->handle();
        panel->closeButton = close.gameObject().handle();
        panelObject->setActive(true);
        frames(1);
    }
    // An entry button with its words, as the panel lays them out.
    SceneObject* entry(const std::string& name, const Rect& at, const std::string& listen) {
        Button& b = button(name, at, panelObject);
        // The argument is one string of device and control, the form that Listen takes.
        b.onClick = {UiBinding::call(panelObject->handle(), "ControlsRemap", "Listen", listen)};
        SceneObject& words = widget(name + "Words", {0, 0, at.width, at.height}, &b.gameObject());
        words.addComponent<Text>();
        BindingText& shown = words.addComponent<BindingText>();
        // Split at the first space: in "keyboard gas" the space is at index 8, so the device is
        // the first 8 characters and the control starts at 9.
        shown.device = listen.substr(0, listen.find(' '));
        shown.control = listen.substr(listen.find(' ') + 1);
        return &b.gameObject();
    }
    // Relies on the words widget being the entry's first child.
    std::string words(SceneObject* entry) { return entry->children()[0]->getComponent<Text>()->text; }
    DeviceInput& devices() { return runtime.service<DeviceInput>(); }
    void key(Key k) {
        devices().setKey(k, true);
        devices().setKey(k, false);
    }
    void padButton(PadButton b) {
        devices().setPadButton(b, true);
        devices().setPadButton(b, false);
    }
    void tap(SceneObject* button) { button->getComponent<Button>()->press(); }
    SceneObject* selected() { return events().currentSelectedGameObject().get(); }
    // activeSelf tells of an object's own switch, not its parents', so the prompt is checked along
    // with the words inside it.
    bool prompting(const SceneObject* words) {
        return panel->prompt.get()->activeSelf() && words->activeSelf();
    }

    SceneObject* panelObject = nullptr;
    ControlsRemap* panel = nullptr;
    SceneObject* gasKeys = nullptr;
    SceneObject* gasPad = nullptr;
    SceneObject* hornKeys = nullptr;
};

TEST_F(ControlsRemapTest, AnEntryWaitsForTheNextKeyAndBindsItUnheardByTheGame) {
    TestFolder folder("remap");
    devices().setLayoutFolder(folder.path());
    EXPECT_EQ(words(gasKeys), "W, Up");
    tap(gasKeys);
    EXPECT_EQ(panel->waitingFor(), "keyboard");
    EXPECT_TRUE(prompting(panel->keyPrompt.get()));
    EXPECT_FALSE(prompting(panel->padPrompt.get()));
    EXPECT_EQ(panel->promptControl.get()->getComponent<Text>()->text, "gas") << "no labels to copy: its name";

    devices().setKey(Key::H, true);  // the horn's key: it moves to the gas
    EXPECT_TRUE(journal().empty()) << "the horn did not sound";
    EXPECT_FALSE(devices().keyboard().held(Key::H)) << "the key bound is not held down as well";
    devices().setKey(Key::H, false);
    EXPECT_EQ(panel->waitingFor(), "");
    EXPECT_FALSE(panel->prompt.get()->activeSelf());
    EXPECT_EQ(words(gasKeys), "H");
    // H was the horn's one key, so moving it leaves an empty list, shown as a dash.
    EXPECT_EQ(words(hornKeys), "-") << "the horn lost its key, and says so";
    EXPECT_TRUE(logged("Controls: gas on the keyboard is now H, taken from horn"));

    const BindingsLoad saved = loadBindings(folder.path());
    EXPECT_TRUE(saved.found);
    EXPECT_EQ(saved.bindings, devices().bindings()) << "written to input.json at once";

    // With the panel closed the same key reaches the game, where it is now throttle and no longer
    // horn.
    panelObject->setActive(false);
    devices().setKey(Key::H, true);
    EXPECT_EQ(devices().driveInput().throttle, 1) << "H drives now";
    EXPECT_TRUE(journal().empty());
}

TEST_F(ControlsRemapTest, EscapeStartAndCancelGiveUpTheWaitAndOtherInputWaitsOn) {
    const DriveBindings before = devices().bindings();
    tap(gasKeys);
    key(Key::Escape);
    EXPECT_EQ(panel->waitingFor(), "");
    EXPECT_TRUE(panelObject->activeSelf()) << "Escape gave up the wait only";
    tap(gasKeys);
    padButton(PadButton::Start);
    EXPECT_EQ(panel->waitingFor(), "");
    tap(gasKeys);
    panel->CancelListen();  // the prompt's Cancel
    EXPECT_EQ(panel->waitingFor(), "");
    EXPECT_EQ(devices().bindings(), before);

    tap(gasPad);
    EXPECT_TRUE(prompting(panel->padPrompt.get()));
    key(Key::K);                                       // a key while the pad is awaited
    padButton(PadButton::A);                           // a button for a pedal
    devices().setPadAxis(PadAxis::LeftTrigger, 0.3f);  // not yet half way
    EXPECT_EQ(panel->waitingFor(), "gamepad");
    EXPECT_EQ(devices().bindings(), before);
    // The inputs turned down above left the wait open, so the same wait takes this one once the
    // trigger is past half way.
    devices().setPadAxis(PadAxis::LeftTrigger, 0.8f);
    EXPECT_EQ(panel->waitingFor(), "");
    EXPECT_EQ(devices().bindings().padGas, PadAxis::LeftTrigger);
    // The two pedals swap: the gas had the right trigger, which goes to the brake in exchange. A
    // key moved to another control, as H was in the test above, leaves its former owner with
    // nothing.
    EXPECT_EQ(devices().bindings().padBrake, PadAxis::RightTrigger) << "the brake took the gas's trigger";
    // The left trigger still stands at 0.8 and is bound to the gas by now, so the idle input here
    // is due to the open panel.
    EXPECT_EQ(devices().driveInput(), VehicleInput{}) << "the panel is up: the trigger drives nothing";

    panel->ResetToDefaults();
    EXPECT_EQ(devices().bindings(), defaultDriveBindings());
    EXPECT_EQ(words(gasPad), "RightTrigger");
}

TEST_F(ControlsRemapTest, AFailedSaveIsShownAndKeepsTheFileAsItWas) {
    TestFolder folder("remap-fail");
    ASSERT_EQ(saveBindings(folder.path(), defaultDriveBindings()), "");
    const auto read = [&] {
        std::ifstream in(folder / kBindingsFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string before = read();
    // A directory under the temporary name stops the save from opening a file there, so it fails
    // before the real file is touched.
    std::filesystem::create_directory(folder / (std::string(kBindingsFileName) + ".tmp"));  // in the way
    devices().setLayoutFolder(folder.path());
    tap(gasKeys);
    key(Key::K);
    EXPECT_EQ(words(gasKeys), "K") << "in force for the run";
    EXPECT_TRUE(panel->notSaved.get()->activeSelf());
    EXPECT_TRUE(logged("the new keys and pad layout is not saved: cannot open"));
    EXPECT_EQ(read(), before);

    std::filesystem::remove(folder / (std::string(kBindingsFileName) + ".tmp"));
    // Resetting saves too, and a save that works takes the notice down again.
    panel->ResetToDefaults();
    EXPECT_FALSE(panel->notSaved.get()->activeSelf());
    EXPECT_EQ(loadBindings(folder.path()).bindings, defaultDriveBindings());
}

TEST_F(ControlsRemapTest, TheKeysAndThePadAloneFindTheirWayAround) {
    key(Key::Down);
    EXPECT_EQ(selected(), gasKeys) << "the first key selects where the panel starts";
    EXPECT_TRUE(events().selectionShown());
    // Positions in the fixture decide the moves: y grows upward, so down from the gas entry at 500
    // is the horn entry at 300, and right of it is the pad entry at x 400.
    key(Key::Down);
    EXPECT_EQ(selected(), hornKeys);
    padButton(PadButton::DpadUp);
    EXPECT_EQ(selected(), gasKeys);
    devices().setPadAxis(PadAxis::LeftX, 0.9f);  // the stick pushed right
    EXPECT_EQ(selected(), gasPad);
    // The stick goes back to centre first, so that the next move comes from the key alone.
    devices().setPadAxis(PadAxis::LeftX, 0);
    key(Key::Left);
    key(Key::Enter);
    // Enter starts the wait and is not itself taken as the new key.
    EXPECT_EQ(panel->waitingFor(), "keyboard");
    key(Key::Escape);  // gives up the wait ...
    EXPECT_TRUE(panelObject->activeSelf());
    key(Key::Escape);  // ... then closes the panel, pausing nothing
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_FALSE(devices().listening());
    EXPECT_TRUE(journal().empty());
    key(Key::H);
    EXPECT_EQ(journal(), std::vector<std::string>{"Say horn"}) << "the game hears the keys again";
}

TEST_F(ControlsRemapTest, APanelDestroyedOpenLeavesTheKeysToTheGame) {
    tap(gasKeys);
    runtime.destroy(*panelObject);
    // The wait was still open when the panel was destroyed, and the frame lets the destruction
    // take effect. A listener left behind would go on taking keys from the game.
    frames(1);
    EXPECT_FALSE(devices().listening());
    devices().setKey(Key::H, true);
    EXPECT_EQ(journal(), std::vector<std::string>{"Say horn"});
    devices().setKey(Key::W, true);
    EXPECT_EQ(devices().driveInput().throttle, 1);
}

TEST_F(ControlsRemapTest, AnEntryNamingNoControlIsAConfigurationError) {
    // A known device with an unknown control, then the reverse: either half being wrong is enough
    // for the error, and no wait begins.
    panel->Listen("keyboard nitro");
    panel->Listen("mouse gas");
    EXPECT_EQ(panel->waitingFor(), "");
    EXPECT_EQ(errorsMentioning("is not \"keyboard\" or \"gamepad\" and a control"), 2u);
}

}  // namespace
}  // namespace kerbside::testing
