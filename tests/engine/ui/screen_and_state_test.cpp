// The safe area and the widgets' look: content keeps out of a notch while backdrops
// still cover the screen, a widget's state tint, the selection frame only for a
// selection not made by a pointer, and the overlay that holds the game's input.

#include "engine/engine.h"
#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

// Checks how the screen's safe area, the widgets' state colours and input-blocking overlays behave
// on the fixture's 1280x720 canvas. Insets set on UiScreen shrink the safe area, and rects are
// read back to see which widgets move inside it and which still span the screen. The state tests
// drive the event system's pointed, pressed and selected objects by hand and read the result from
// the button. The overlay tests toggle one canvas and ask whether the game's input is held.
class ScreenTest : public UiTest {
  protected:
    UiScreen& screen() { return runtime.service<UiScreen>(); }
    // A widget stretched corner to corner over its parent.
    SceneObject& filler(const std::string& name, SceneObject* parent = nullptr) {
        // With no parent given, the filler goes directly on the canvas.
        SceneObject& o = scene.createObject(name, parent ? parent : &canvasObject);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        return o;
    }
    // Dereferences both the component and its rect, so it may be used only on an object with a
    // RectTransform under a canvas.
    static Rect rectOf(const SceneObject& o) { return *o.getComponent<RectTransform>()->screenRect(); }
};

TEST_F(ScreenTest, ContentKeepsToTheSafeAreaAndBackdropsCoverTheWholeScreen) {
    ASSERT_TRUE(screen().setInsets({.left = 80, .top = 20, .right = 40, .bottom = 10}));
    // The width is 1280 - 80 - 40 = 1160 and the height 720 - 20 - 10 = 690. y starts at the
    // bottom inset, 10, because y runs upwards.
    EXPECT_EQ(screen().safeArea(), (Rect{80, 10, 1160, 690}));

    SceneObject& corner = widget("Corner", {0, 0, 100, 50});
    EXPECT_EQ(rectOf(corner), (Rect{80, 10, 100, 50})) << "pinned to the safe area's corner";

    SceneObject& dimmer = filler("Dimmer");
    SceneObject& inner = filler("Inner", &dimmer);
    // Same parent as Inner but a fixed size: stretching over a full-screen parent is what lets a
    // widget leave the safe area.
    SceneObject& button = widget("Button", {0, 0, 100, 50}, &dimmer);
    EXPECT_EQ(rectOf(dimmer), (Rect{0, 0, 1280, 720})) << "a window's dimmer covers the notch too";
    EXPECT_EQ(rectOf(inner), (Rect{0, 0, 1280, 720})) << "filling all the way down from the canvas";
    EXPECT_EQ(rectOf(button), (Rect{80, 10, 100, 50})) << "what sits in the dimmer keeps to the safe area";
    button.addComponent<Image>();
    dimmer.addComponent<Image>();
    // x = 20 lies within the left inset of 80, so this point can be hit only if the dimmer's rect
    // really reaches the screen's edge.
    EXPECT_EQ(hitTest(runtime, {20, 700}), &dimmer) << "the dimmer takes a tap where it is drawn";
    EXPECT_EQ(hitTest(runtime, {90, 20}), &button);

    // The insets are still set; the canvas merely stops heeding them, so the corner returns to (0,
    // 0).
    canvas.fitSafeArea = false;
    EXPECT_EQ(rectOf(corner), (Rect{0, 0, 100, 50})) << "a canvas that covers every pixel";
}

TEST_F(ScreenTest, InsetsThatCannotBeUsedAreRefusedOrShrunk) {
    // One bad side refuses the whole set. Each refusal logs an error, and the insets stay at their
    // defaults.
    EXPECT_FALSE(screen().setInsets({.left = -1}));
    EXPECT_FALSE(screen().setInsets({.top = NAN}));
    EXPECT_EQ(errorsMentioning("safe area insets refused"), 2u);
    EXPECT_EQ(screen().insets(), ScreenInsets{});

    // Larger than the screen: a pixel is left, shared in the insets' proportion.
    ASSERT_TRUE(screen().setInsets({.left = 3000, .top = 0, .right = 1000, .bottom = 0}));
    // The insets add up to 4000 on a screen 1280 wide. One pixel is kept and the other 1279 are
    // shared 3000 to 1000, so the left side takes three quarters, about 959.25.
    const Rect safe = screen().safeArea();
    EXPECT_NEAR(safe.width, 1, 0.001f);
    EXPECT_NEAR(safe.x, 1279 * 0.75f, 0.01f);
}

TEST_F(ScreenTest, AWidgetIsTintedByItsState) {
    Button& b = button("B", {0, 0, 100, 100});
    b.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b.disabledColor = {1, 1, 1, 0.25f};
    EXPECT_EQ(b.state(), SelectionState::Normal);
    events().setPointedGameObject(&b.gameObject());
    EXPECT_EQ(b.state(), SelectionState::Highlighted);
    // The button is still pointed at, so two states apply at once and the stronger must win.
    events().setPressedGameObject(&b.gameObject());
    EXPECT_EQ(b.state(), SelectionState::Pressed) << "pressed wins over pointed at";
    EXPECT_EQ(b.stateColor(), b.pressedColor);
    // Both pointer states are cleared first, as Selected is to be seen on its own.
    events().setPressedGameObject(nullptr);
    events().setPointedGameObject(nullptr);
    events().setSelectedGameObject(&b.gameObject());
    EXPECT_EQ(b.state(), SelectionState::Selected);
    // The button is still selected here, which shows that Disabled overrides an existing state;
    // its colour follows at once, with the alpha of 0.25 set above.
    b.interactable = false;
    EXPECT_EQ(b.state(), SelectionState::Disabled) << "disabled wins over everything";
    EXPECT_EQ(b.stateColor().a, 0.25f);
}

TEST_F(ScreenTest, OnlyASelectionNotMadeByAPointerIsFramed) {
    Button& b = button("B", {0, 0, 100, 100});
    b.onClick.push_back(call("Note"));
    // The click presses and selects the button like any press, but records that a pointer did it.
    events().click({50, 50});
    EXPECT_EQ(events().currentSelectedGameObject().get(), &b.gameObject());
    EXPECT_FALSE(events().selectionShown()) << "a tap selects without a frame";
    // The same button is already selected. The frame must appear all the same, so press updates
    // how the selection was made even when its object does not change.
    b.press();
    EXPECT_TRUE(events().selectionShown()) << "pressed by keys, a pad or a script";
    // Without a selection there is nothing to frame, whatever made the last one.
    events().setSelectedGameObject(nullptr);
    EXPECT_FALSE(events().selectionShown());
}

TEST_F(ScreenTest, AnOverlayThatBlocksInputHoldsTheGameWhileItIsUp) {
    EXPECT_FALSE(overlayBlocksInput(runtime));
    SceneObject& advert = scene.createObject("Advert");
    Canvas& overlay = advert.addComponent<Canvas>();
    EXPECT_FALSE(overlayBlocksInput(runtime)) << "a canvas blocks nothing unless asked";
    overlay.blocksInput = true;
    EXPECT_TRUE(overlayBlocksInput(runtime));
    advert.setActive(false);
    EXPECT_FALSE(overlayBlocksInput(runtime)) << "a hidden overlay holds nothing";
    // Shown again before the canvas is disabled, so the last check depends on the component's
    // switch alone.
    advert.setActive(true);
    overlay.setEnabled(false);
    EXPECT_FALSE(overlayBlocksInput(runtime));
}

}  // namespace
}  // namespace kerbside::testing
