// Pressing buttons: bindings in order, refusals, broken bindings, selection.

#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Presses a button whose onClick list is built in code and checks the effects through the journal,
// the hidden window and the event system's selection. The bindings either call operations on the
// fixture's Controller, which leave journal entries, or show and hide an object. The tests cover a
// press that runs the whole list, presses that are refused outright, bindings that fail one by
// one, and bindings that change the button while its list is running. Objects are destroyed with a
// frame run afterwards, before anything is checked.
class ButtonTest : public UiTest {
  protected:
    // The window starts hidden, so a binding that shows it changes something a test can see, and a
    // refused press leaves it as it was.
    ButtonTest()
        : window(scene.createObject("PauseWindow", &canvasObject)),
          pause(button("PauseButton", {10, 10, 100, 50})) {
        window.setActive(false);
    }
    SceneObject& window;
    Button& pause;
};

TEST_F(ButtonTest, PressRunsEveryBindingInOrderAndSelectsTheButton) {
    // The show binding sits between calls on purpose: the list mixes both kinds, and the calls
    // carry no argument, an int, a string and a float.
    pause.onClick = {call("Note"), UiBinding::setActive(window.handle(), true), call("Count", 7),
                     call("Say", std::string("hello")), call("Value", 0.5f)};
    pause.press();
    // The window's binding adds no entry, so five bindings give four lines.
    EXPECT_THAT(journal(), ElementsAre("Note", "Count 7", "Say hello", "Value 0.5"));
    EXPECT_TRUE(window.activeSelf());
    EXPECT_EQ(events().currentSelectedGameObject().get(), &pause.gameObject());

    // Replaces the list, so the second press only hides the window that the first one showed.
    pause.onClick = {UiBinding::setActive(window.handle(), false)};
    pause.press();
    EXPECT_FALSE(window.activeSelf());
}

TEST_F(ButtonTest, TheOperationNamedPressIsAPress) {
    pause.onClick = {call("Note")};
    // Goes through the operation's registered name, the way a binding reaches it, and must have
    // the same effect as calling press() directly.
    EXPECT_TRUE(callOperation(pause, "press"));
    EXPECT_THAT(journal(), ElementsAre("Note"));
}

// One way to make a button unusable. apply is a plain function pointer, so the lambdas given for
// it cannot capture anything.
struct Refusal {
    const char* name;
    void (*apply)(Button&);
};

class ButtonRefusalTest : public ButtonTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ButtonRefusalTest, AButtonThePlayerCannotUseDoesNothing) {
    Button& other = button("Other", {200, 10, 100, 50});
    // Another button holds the selection first. With nothing selected, a press that wrongly
    // cleared the selection would look the same as one that left it alone.
    events().setSelectedGameObject(&other.gameObject());
    pause.onClick = {call("Note"), UiBinding::setActive(window.handle(), true)};
    // Applied last, after the bindings and the selection are set up, so that it is the only thing
    // standing in the way of the press.
    GetParam().apply(pause);

    pause.press();
    EXPECT_THAT(journal(), IsEmpty());
    EXPECT_FALSE(window.activeSelf());
    EXPECT_EQ(events().currentSelectedGameObject().get(), &other.gameObject()) << "the selection stays";
}

// The cases differ in what is switched off. ParentHidden leaves the button's own active flag true,
// so press has to take its ancestors into account; SwitchedOff leaves the object active and
// disables just the Button component.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRefusalTest,
    ::testing::Values(Refusal{"NotInteractable", [](Button& b) { b.interactable = false; }},
                      Refusal{"ObjectHidden", [](Button& b) { b.gameObject().setActive(false); }},
                      Refusal{"ParentHidden", [](Button& b) { b.gameObject().parent()->setActive(false); }},
                      Refusal{"SwitchedOff", [](Button& b) { b.setEnabled(false); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ButtonTest, ABrokenBindingLogsOneErrorNamingTheButtonAndTheRestStillRun) {
    SceneObject& doomed = scene.createObject("Doomed");
    doomed.addComponent<Controller>();
    // Entries 0 and 7 are good and 1 to 6 are broken, each in its own way: unknown operation,
    // unknown component type, target without the component, wrong argument type, and a call and a
    // hide on a destroyed object.
    pause.onClick = {
        call("Note"),
        UiBinding::call(manager.handle(), "Controller", "NoSuchOperation"),
        UiBinding::call(manager.handle(), "NoSuchComponent", "Note"),
        UiBinding::call(window.handle(), "Controller", "Note"),  // the window has no Controller
        call("Count", std::string("seven")),
        UiBinding::call(doomed.handle(), "Controller", "Note"),
        UiBinding::setActive(doomed.handle(), false),
        call("Count", 3),
    };
    // Destroyed after the bindings took its handle, with a frame run before the press, so entries
    // 5 and 6 hold handles to an object that is gone.
    runtime.destroy(doomed);
    frames(1);

    pause.press();
    EXPECT_THAT(journal(), ElementsAre("Note", "Count 3"));
    // Six broken entries, six errors. The loop below then finds each expected text exactly once,
    // so no entry is reported twice.
    EXPECT_EQ(errorsMentioning("Button on /Canvas/PauseButton: onClick["), 6u);
    for (const char* expected :
         {"onClick[1] Controller.NoSuchOperation", "onClick[2] NoSuchComponent.Note",
          "onClick[3] Controller.Note: /Canvas/PauseWindow has no Controller component",
          "onClick[4] Controller.Count(\"seven\")", "onClick[5] Controller.Note: its target",
          "onClick[6] hide: its target"})
        EXPECT_EQ(errorsMentioning(expected), 1u) << expected;
}

// Empties the onClick list of the button on its object, as a menu rebuilding its
// buttons from a binding would.
class ListClearer : public Component {
  public:
    // The name that the binding below uses to find this component on its target; "Clear" is
    // matched in the same way against the operation registered in reflect.
    static constexpr const char* kTypeName = "ListClearer";
    static void reflect(TypeBuilder<ListClearer>& t) { t.op("Clear", &ListClearer::Clear); }
    // Runs from inside press, while that press is still working through this same list. It
    // destroys the stored bindings, so press must not depend on the live vector after it has
    // started.
    void Clear() { gameObject().getComponent<Button>()->onClick.clear(); }
};

TEST_F(ButtonTest, BindingsThatHideTheButtonOrEmptyItsListStillRunToTheEnd) {
    pause.gameObject().addComponent<ListClearer>();
    // The first binding hides the canvas, which would make a new press refused, and the second
    // empties the list. The two after them must still run: whether the button can be used is
    // decided once, at the start of the press.
    pause.onClick = {UiBinding::setActive(canvasObject.handle(), false),
                     UiBinding::call(pause.gameObject().handle(), "ListClearer", "Clear"), call("Note"),
                     call("Count", 1)};
    pause.press();
    EXPECT_THAT(journal(), ElementsAre("Note", "Count 1"));
    EXPECT_FALSE(canvasObject.activeSelf());
    EXPECT_THAT(pause.onClick, IsEmpty());
}

TEST_F(ButtonTest, TheSelectedObjectReadsAsEmptyOnceDestroyed) {
    pause.press();
    // The press made the selection; this confirms it before the object goes, so that the empty
    // result below means something.
    ASSERT_EQ(events().currentSelectedGameObject()->name(), "PauseButton");
    runtime.destroy(pause.gameObject());
    frames(1);
    // The selection is held in a form that notices the object's end and tests false, so callers
    // need no separate clean-up when a selected object is destroyed.
    EXPECT_FALSE(events().currentSelectedGameObject());
}

}  // namespace
}  // namespace kerbside::testing
