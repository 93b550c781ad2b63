// The windows with the keys and the pad: the selection moves among the buttons a tap
// could reach in the topmost window only, Enter and A tap the one framed, Backspace and
// B press the way back, and with no window up the keys drive and select nothing.

#include "engine/input/window_navigation.h"

#include "engine/input/input_action.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/ui_fixture.h"

namespace kerbside::testing {
namespace {

// Sets up a full-screen window of buttons, a loose button outside it and a closed sheet, then
// works them through DeviceInput as keys and pad would. A press either moves the event system's
// selection or clicks a button, and each button built by said() writes its words to the journal.
// Tests therefore read the selection to see where the frame is and the journal to see what was
// pressed. The window starts open and the sheet starts inactive, so a test opens the sheet when it
// needs one on top.
class WindowNavigationTest : public UiTest {
  protected:
    WindowNavigationTest() {
        // Has no NavigableWindow above it, so the keys should never select it, even when no window
        // is up.
        behind = &said("Behind", {100, 100, 200, 100}, "behind").gameObject();
        window = &widget("Window", {0, 0, 1280, 720});
        window->addComponent<Image>();
        pauseWindow = &window->addComponent<NavigableWindow>();
        Button& resume = said("Resume", {100, 500, 200, 100}, "resume", window);
        // Ties Resume to the pause action, a second route to the button that does not depend on
        // the selection.
        resume.gameObject().addComponent<InputAction>().action = "pause";
        // Added after the journal call that said() installs, so a click both logs "Say resume" and
        // closes the window.
        resume.onClick.push_back(UiBinding::setActive(window->handle(), false));
        restart = &said("Restart", {400, 500, 200, 100}, "restart", window).gameObject();
        // Locked and Hidden lie between Restart and Menu, so a move right from Restart has to pass
        // over both.
        said("Locked", {700, 500, 200, 100}, "locked", window).interactable = false;
        said("Hidden", {700, 520, 200, 100}, "hidden", window).gameObject().setActive(false);
        menu = &said("Menu", {1000, 500, 200, 100}, "menu", window).gameObject();
        below = &said("Below", {400, 200, 200, 100}, "below", window).gameObject();
        // Restart is the default although Resume stands first in the row, which tells the
        // configured choice from mere position.
        pauseWindow->firstSelected = restart->handle();
        pauseWindow->backButton = resume.gameObject().handle();

        sheet = &widget("Sheet", {200, 150, 880, 420});
        sheet->addComponent<Image>();
        Button& close = said("Close", {20, 300, 100, 100}, "close", sheet);
        close.onClick.push_back(UiBinding::setActive(sheet->handle(), false));
        // No firstSelected is set here, so the sheet has to fall back on a button it can find, and
        // Close is its only one.
        sheet->addComponent<NavigableWindow>().backButton = close.gameObject().handle();
        sheet->setActive(false);
    }
    Button& said(const std::string& name, const Rect& at, const std::string& words,
                 SceneObject* parent = nullptr) {
        Button& b = button(name, at, parent);
        // Replaces the whole click list, so further bindings must be pushed after this call.
        b.onClick = {call("Say", words)};
        return b;
    }
    DeviceInput& devices() { return runtime.service<DeviceInput>(); }
    // Presses and releases at once, so no key stays held to steer or to affect the next step.
    void key(Key k) {
        devices().setKey(k, true);
        devices().setKey(k, false);
    }
    void pad(PadButton b) {
        devices().setPadButton(b, true);
        devices().setPadButton(b, false);
    }
    std::string selected() {
        // The selection may be empty, and then the name comes back as an empty string.
        const SceneObject* o = events().currentSelectedGameObject().get();
        return o ? o->name() : "";
    }

    SceneObject* behind = nullptr;
    SceneObject* window = nullptr;
    NavigableWindow* pauseWindow = nullptr;
    SceneObject* restart = nullptr;
    SceneObject* menu = nullptr;
    SceneObject* below = nullptr;
    SceneObject* sheet = nullptr;
};

TEST_F(WindowNavigationTest, TheFirstMoveFramesTheDefaultThenTheArrowsMoveAndSkipWhatCannotBePressed) {
    key(Key::Left);
    EXPECT_EQ(selected(), "Restart") << "the window's first button, not the way pressed";
    EXPECT_TRUE(events().selectionShown());
    EXPECT_EQ(devices().driveInput().steer, 0) << "the arrow did not steer";
    key(Key::Right);
    EXPECT_EQ(selected(), "Menu") << "past the button that is not interactable and the hidden one";
    key(Key::Right);
    EXPECT_EQ(selected(), "Menu") << "nothing further right: it stays";
    // Goes back over the hidden and locked buttons to Restart, which has Below straight underneath
    // at the same x of 400.
    pad(PadButton::DpadLeft);
    devices().setPadAxis(PadAxis::LeftY, 0.9f);  // the stick down
    EXPECT_EQ(selected(), "Below");
    EXPECT_EQ(pauseWindow->backButton.get()->name(), "Resume");
    EXPECT_TRUE(journal().empty()) << "moving presses nothing";
}

TEST_F(WindowNavigationTest, EnterAndATapTheFramedButtonAndBackPressesTheWayBack) {
    key(Key::Enter);
    EXPECT_EQ(selected(), "Restart") << "with nothing framed Enter only shows where it is";
    EXPECT_TRUE(journal().empty());
    key(Key::Enter);
    pad(PadButton::A);
    // One entry for Enter and one for A. The first Enter only framed the button and left no entry.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Say restart", "Say restart"}));
    EXPECT_TRUE(events().selectionShown()) << "the button pressed by a key keeps its frame";

    // Restart is still framed, yet Backspace clicks the window's backButton, Resume, whose second
    // binding closes the window.
    key(Key::Backspace);
    EXPECT_EQ(journal().back(), "Say resume");
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(events().selectionShown()) << "nothing is framed once the window is gone";
}

TEST_F(WindowNavigationTest, OnlyTheTopmostWindowIsReachedAndNothingUnderACover) {
    sheet->setActive(true);
    key(Key::Down);
    EXPECT_EQ(selected(), "Close") << "the window under the sheet is out of reach";
    key(Key::Right);
    EXPECT_EQ(selected(), "Close");
    pad(PadButton::B);
    EXPECT_EQ(journal(), std::vector<std::string>{"Say close"});
    EXPECT_FALSE(sheet->activeSelf());
    EXPECT_TRUE(window->activeSelf());
    EXPECT_FALSE(events().selectionShown()) << "opened with nothing selected, it hands nothing back";

    // Opened from Menu by the keys, closed by them: the keys go on from Menu.
    key(Key::Down);
    key(Key::Right);
    ASSERT_EQ(selected(), "Menu");
    // From here a click on Menu also opens the sheet, so the selection held at that moment is the
    // one to restore.
    menu->getComponent<Button>()->onClick.push_back(UiBinding::setActive(sheet->handle(), true));
    key(Key::Enter);
    ASSERT_TRUE(sheet->activeSelf());
    key(Key::Backspace);
    EXPECT_EQ(selected(), "Menu");
    EXPECT_TRUE(events().selectionShown());
    // Drops the entries from opening and closing the sheet, so the check under the cover starts
    // from an empty journal.
    journal().clear();

    bool advert = true;
    // The cover is a function that reads advert by reference, so changing the variable lifts it
    // without another call to setCover.
    runtime.service<PointerInput>().setCover([&] { return advert; });
    key(Key::Down);
    key(Key::Enter);
    EXPECT_EQ(selected(), "Menu");
    EXPECT_TRUE(journal().empty()) << "nothing moves or is pressed under an advert";
    advert = false;
    // The selection survived the cover, so this moves from Menu and does not start again at the
    // default.
    key(Key::Left);
    EXPECT_EQ(selected(), "Restart");
}

TEST_F(WindowNavigationTest, WithNoWindowUpTheKeysDriveAndTheBoundActionsStillWork) {
    window->setActive(false);
    EXPECT_EQ(topmostWindow(runtime), nullptr);
    // Held down rather than tapped with key(), because steer is read while the key is down.
    devices().setKey(Key::Right, true);
    EXPECT_EQ(devices().driveInput().steer, 1);
    devices().setKey(Key::Right, false);
    key(Key::Enter);
    EXPECT_EQ(selected(), "");
    EXPECT_TRUE(journal().empty()) << "the button behind is not a window's";

    window->setActive(true);
    // The journal was empty until now, so the single entry shows that Escape clicked Resume once.
    key(Key::Escape);  // the pause key taps Resume, as bound
    EXPECT_EQ(journal(), std::vector<std::string>{"Say resume"});
}

}  // namespace
}  // namespace kerbside::testing
