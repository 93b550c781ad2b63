// Fingers and the mouse on one path: each pointer is captured by what it went down on
// and let go by its own release; taps click where they land, slides cancel them; a
// loading scene or an advert's cover takes nothing and lets go of what was held.

#include "engine/input/pointer_input.h"

#include "engine/input/active_input.h"
#include "engine/ui/ui_fixture.h"
#include "engine/vehicle/hold_control.h"

namespace kerbside::testing {
namespace {

class PointerInputTest : public UiTest {
  protected:
    PointerInputTest() {
        gas = &hold("Gas", {1000, 100, 200, 200});
        brake = &hold("Brake", {780, 100, 200, 200});
        SceneObject& w = widget("Wheel", {100, 100, 300, 300});
        w.addComponent<Image>();
        wheel = &w.addComponent<SteeringWheelControl>();
        pause = &button("Pause", {1150, 600, 100, 100});
        // Drawn after the button, so over it once shown.
        window = &widget("Window", {0, 0, 1280, 720});
        window->addComponent<Image>();
        window->setActive(false);
        pause->onClick = {call("Note"), UiBinding::setActive(window->handle(), true)};
        frames(1);
    }
    HoldControl& hold(const std::string& name, const Rect& at) {
        SceneObject& o = widget(name, at);
        o.addComponent<Image>();
        return o.addComponent<HoldControl>();
    }
    PointerInput& pointers() { return runtime.service<PointerInput>(); }

    SceneObject* window = nullptr;
    HoldControl* gas = nullptr;
    HoldControl* brake = nullptr;
    SteeringWheelControl* wheel = nullptr;
    Button* pause = nullptr;
};

TEST_F(PointerInputTest, EachFingerHoldsItsOwnControlUntilItLetsGo) {
    EXPECT_TRUE(pointers().down(1, {1100, 200}));
    EXPECT_TRUE(pointers().down(2, {880, 200}));
    EXPECT_TRUE(gas->isHeld());
    EXPECT_TRUE(brake->isHeld());
    EXPECT_EQ(pointers().describe(1), "holding Gas");
    pointers().up(2);
    EXPECT_TRUE(gas->isHeld()) << "another finger's release is not this one's";
    EXPECT_FALSE(brake->isHeld());

    pointers().move(1, {900, 200});  // slid from the gas onto the brake
    EXPECT_FALSE(gas->isHeld());
    EXPECT_TRUE(brake->isHeld());
    pointers().move(1, {640, 500});  // off every control
    EXPECT_FALSE(brake->isHeld());
    pointers().move(1, {1100, 200});
    EXPECT_FALSE(gas->isHeld()) << "a finger that slid off holds nothing until it comes down again";
    pointers().up(1);

    pointers().down(3, {1100, 200});
    pointers().down(3, {880, 200});  // its release was lost: the old press lets go first
    EXPECT_FALSE(gas->isHeld());
    EXPECT_TRUE(brake->isHeld());
    pointers().releaseAll();
    EXPECT_FALSE(brake->isHeld());
    EXPECT_EQ(pointers().pointersDown(), 0u);
}

TEST_F(PointerInputTest, TheWheelTurnsWhileAnotherFingerHoldsTheGas) {
    pointers().down(PointerInput::kMouse, {1100, 200});
    pointers().down(7, {250, 350});  // the top of the wheel
    pointers().move(7, {350, 250});  // a quarter turn clockwise, to its right side
    EXPECT_NEAR(wheel->angle(), 90, 1e-3);
    EXPECT_TRUE(gas->isHeld());
    pointers().move(7, {1100, 200});  // dragging far off the wheel still turns it
    EXPECT_TRUE(wheel->isHeld());
    pointers().up(7);
    EXPECT_FALSE(wheel->isHeld());
    EXPECT_TRUE(gas->isHeld());
}

TEST_F(PointerInputTest, ATapClicksWhereItLandsAndASlideAwayCancelsIt) {
    pointers().down(1, {1200, 650});
    EXPECT_TRUE(journal().empty()) << "a button clicks when the finger lifts";
    pointers().move(1, {640, 360});
    pointers().up(1);
    EXPECT_TRUE(journal().empty()) << "it slid off the button";
    EXPECT_FALSE(window->activeSelf());

    pointers().down(1, {1200, 650});
    pointers().up(1, Vec2(1210, 660));
    EXPECT_EQ(journal(), std::vector<std::string>{"Note"});
    EXPECT_TRUE(window->activeSelf());
    // A second tap lands on the window now covering the button.
    pointers().down(1, {1200, 650});
    pointers().up(1);
    EXPECT_EQ(journal().size(), 1u);
}

TEST_F(PointerInputTest, ASliderJumpsToTheFingerAndFollowsIt) {
    SceneObject& s = widget("Slider", {100, 500, 400, 50});
    s.addComponent<Image>();
    Slider& slider = s.addComponent<Slider>();
    pointers().down(1, {200, 520});
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4);
    pointers().move(1, {400, 900});  // off the slider, still dragging it
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4);
    pointers().up(1);
    pointers().move(1, {100, 520});
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4);
}

TEST_F(PointerInputTest, NothingIsTakenUnderACoverAndACoverLetsGoOfWhatWasHeld) {
    bool advert = false;
    pointers().setCover([&] { return advert; });
    pointers().down(1, {1100, 200});
    pointers().down(2, {1200, 650});
    advert = true;
    frames(1);
    EXPECT_FALSE(gas->isHeld()) << "the cover came while the gas was held";
    EXPECT_EQ(pointers().pointersDown(), 0u);
    EXPECT_FALSE(pointers().down(3, {880, 200}));
    EXPECT_FALSE(brake->isHeld());
    pointers().up(2);
    EXPECT_TRUE(journal().empty()) << "the tap begun before the cover did not click under it";

    advert = false;
    EXPECT_TRUE(pointers().down(3, {880, 200}));
    EXPECT_TRUE(brake->isHeld());
}

TEST_F(PointerInputTest, TheCoversOwnButtonsStillTakeTaps) {
    // An advert: a canvas over the game that takes its input, with a close button.
    SceneObject& advert = scene.createObject("Advert");
    Canvas& cover = advert.addComponent<Canvas>();
    cover.sortingOrder = 1000;
    cover.blocksInput = true;
    widget("Backdrop", {0, 0, 1280, 720}, &advert).addComponent<Image>();
    Button& close = button("Close", {1180, 620, 80, 80}, &advert);
    close.onClick = {call("Note")};
    pointers().setCover([&] { return advert.activeInHierarchy(); });
    frames(1);

    EXPECT_FALSE(pointers().down(1, {1100, 200})) << "the gas is under the advert";
    EXPECT_FALSE(gas->isHeld());
    EXPECT_TRUE(pointers().down(2, {1200, 650}));
    frames(1);  // a frame under the cover does not let go of a tap on it
    pointers().up(2);
    EXPECT_EQ(journal(), std::vector<std::string>{"Note"}) << "the close button was tapped";

    pointers().down(3, {1200, 650});
    pointers().move(3, {640, 360});
    pointers().up(3);
    EXPECT_EQ(journal().size(), 1u) << "a tap that slid off the close button is cancelled";
}

TEST_F(PointerInputTest, ATouchBringsTheScreenBackAsTheDriver) {
    runtime.service<ActiveInput>().used(ActiveInput::Source::Device);
    pointers().down(1, {640, 360});  // anywhere, even on nothing
    EXPECT_FALSE(runtime.service<ActiveInput>().deviceDriving());
}

TEST_F(PointerInputTest, APointNotANumberIsRefused) {
    EXPECT_FALSE(pointers().down(1, {std::nanf(""), 10}));
    EXPECT_TRUE(logged("pointer 1 went down at a point that is not a number"));
    EXPECT_EQ(pointers().pointersDown(), 0u);
}

}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

// The widgets' looks follow the pointers: pressed while held on, pointed at under the
// mouse, and neither once the pointer lets go, slides off or leaves.
class PointerLookTest : public UiTest {
  protected:
    PointerLookTest() {
        resume = &button("Resume", {100, 100, 200, 100});
        quit = &button("Quit", {400, 100, 200, 100});
        SceneObject& pedal = widget("Gas", {1000, 100, 200, 200});
        pedal.addComponent<Image>();
        pedal.addComponent<HoldControl>();
        gas = &pedal.addComponent<Button>();
        frames(1);
    }
    PointerInput& pointers() { return runtime.service<PointerInput>(); }

    Button* resume = nullptr;
    Button* quit = nullptr;
    Button* gas = nullptr;
};

TEST_F(PointerLookTest, AHeldButtonLooksPressedUntilItsPointerLiftsOrSlidesOff) {
    pointers().down(1, {200, 150});
    EXPECT_EQ(resume->state(), SelectionState::Pressed);
    EXPECT_EQ(resume->stateColor(), resume->pressedColor);
    pointers().move(1, {500, 150});  // onto another button: the tap is cancelled, nothing pressed
    EXPECT_EQ(resume->state(), SelectionState::Normal);
    EXPECT_EQ(quit->state(), SelectionState::Normal);
    pointers().move(1, {250, 150});  // back: it would click again, and looks it
    EXPECT_EQ(resume->state(), SelectionState::Pressed);

    // A second finger holds the pedal: both look held, each until its own finger lifts.
    pointers().down(2, {1100, 200});
    EXPECT_EQ(gas->state(), SelectionState::Pressed);
    EXPECT_EQ(resume->state(), SelectionState::Pressed);
    EXPECT_EQ(events().pressedGameObject().get(), &gas->gameObject()) << "the newest";
    pointers().up(2);
    EXPECT_NE(gas->state(), SelectionState::Pressed);
    EXPECT_EQ(resume->state(), SelectionState::Pressed);
    pointers().up(1);
    EXPECT_FALSE(events().pressedGameObject().get());

    pointers().down(3, {200, 150});
    pointers().releaseAll();  // focus lost
    EXPECT_FALSE(events().pressedGameObject().get());
}

TEST_F(PointerLookTest, TheMousePointsAtWhatItIsOverAndFingersPointAtNothing) {
    pointers().move(PointerInput::kMouse, {500, 150});  // no button down
    EXPECT_EQ(quit->state(), SelectionState::Highlighted);
    pointers().down(PointerInput::kMouse, {500, 150});
    EXPECT_EQ(quit->state(), SelectionState::Pressed) << "pressed shows over pointed";
    pointers().up(PointerInput::kMouse);
    EXPECT_EQ(quit->state(), SelectionState::Highlighted) << "still under the mouse";
    pointers().move(PointerInput::kMouse, {640, 500});
    EXPECT_EQ(quit->state(), SelectionState::Selected) << "no longer pointed at; the button clicked last";
    pointers().move(PointerInput::kMouse, {200, 150});
    EXPECT_EQ(resume->state(), SelectionState::Highlighted);
    pointers().mouseLeft();
    EXPECT_EQ(resume->state(), SelectionState::Normal);

    pointers().down(4, {200, 150});
    pointers().up(4);
    EXPECT_FALSE(events().pointedGameObject().get()) << "a touch screen has no hover";
}

TEST_F(PointerLookTest, ASelectionMadeByTheKeysKeepsItsFrameUnderTheMouse) {
    events().setSelectedGameObject(&quit->gameObject());
    pointers().move(PointerInput::kMouse, {200, 150});
    EXPECT_EQ(resume->state(), SelectionState::Highlighted);
    EXPECT_EQ(quit->state(), SelectionState::Selected);
    EXPECT_TRUE(events().selectionShown());
}

}  // namespace
}  // namespace kerbside::testing
