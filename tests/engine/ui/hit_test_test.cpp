// Hit-testing, clicks, and rects on screens of other sizes.

#include "engine/engine.h"
#include "engine/ui/canvas_order.h"
#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks which widget a screen point lands on, what a click there does, and how rects follow the
// screen's size. The fixture stacks three image widgets on one canvas: Back, then Front as a later
// sibling over part of it, and Child inside Back's corner. Tests call at() with points whose
// answer follows from that stacking, then change activity, sorting order, anchors or scale and ask
// again. Since back is passed on as Child's parent, it must stay declared before child. The last
// test runs apart from the fixture, on an engine of its own.
class HitTest : public UiTest {
  protected:
    HitTest()
        : back(widget("Back", {0, 0, 400, 400})),
          front(widget("Front", {100, 100, 100, 100})),
          child(widget("Child", {0, 0, 50, 50}, &back)) {
        for (SceneObject* o : {&back, &front, &child}) o->addComponent<Image>();
    }
    SceneObject* at(float x, float y) { return hitTest(runtime, {x, y}); }
    SceneObject& back;
    SceneObject& front;
    SceneObject& child;
};

TEST_F(HitTest, TheLastDrawnWidgetUnderThePointWins) {
    // Back spans 0 to 400 on both axes and Front 100 to 200, so (150, 150) lies in both and (300,
    // 300) in Back alone.
    EXPECT_EQ(at(150, 150), &front) << "a later sibling over an earlier one";
    EXPECT_EQ(at(10, 10), &child) << "a child over its parent";
    EXPECT_EQ(at(300, 300), &back);
    EXPECT_EQ(at(500, 500), nullptr);
    // Rects include their lower edge and leave out the upper one: x = 400 is already outside a
    // widget 400 wide that starts at 0, so widgets side by side never both claim a point.
    EXPECT_EQ(at(400, 10), nullptr) << "the right edge is outside";
    EXPECT_EQ(at(NAN, 10), nullptr);
}

// Canvases take taps in the order they are drawn: by sorting order, equal orders in
// hierarchy order, whatever their place in the scene.
TEST_F(HitTest, ACanvasOfAHigherSortingOrderIsOnTopWhereverItStands) {
    // Created without a parent, so it stands beside the fixture's canvas as a second root canvas
    // and comes later in the hierarchy.
    SceneObject& overlay = scene.createObject("Overlay");
    Canvas& overlayCanvas = overlay.addComponent<Canvas>();
    SceneObject& cover = widget("Cover", {100, 100, 100, 100}, &overlay);
    cover.addComponent<Image>();
    EXPECT_EQ(at(150, 150), &cover) << "equal orders: the later canvas";

    // The orders are now 1 against the overlay's untouched one. The next step gives the overlay 2,
    // which puts it back on top.
    canvas.sortingOrder = 1;
    EXPECT_EQ(at(150, 150), &front) << "the first canvas now sorts above the later one";
    overlayCanvas.sortingOrder = 2;
    EXPECT_EQ(at(150, 150), &cover);

    SceneObject& holder = scene.createObject("Holder");
    // Only the holder is switched off; the overlay's own flag and its sorting order of 2 stay. Its
    // canvas must be left out because of an ancestor.
    overlay.transform().setParent(&holder.transform());
    holder.setActive(false);
    EXPECT_EQ(at(150, 150), &front) << "a canvas under a switched-off object is hidden";
}

// Canvases are found without walking the scene: one that wakes late still takes its
// place in the hierarchy, and a destroyed one is gone.
TEST_F(HitTest, ACanvasWokenLateOrDestroyedTakesItsHierarchyPlace) {
    // Made inactive before it gets its Canvas, so the canvas does not wake yet, while Late's wakes
    // at once. The order of waking is thus the reverse of the order in the hierarchy.
    SceneObject& early = scene.createObject("Early");
    early.setActive(false);
    early.addComponent<Canvas>();
    widget("EarlyCover", {100, 100, 100, 100}, &early).addComponent<Image>();
    SceneObject& late = scene.createObject("Late");
    late.addComponent<Canvas>();
    SceneObject& lateCover = widget("LateCover", {100, 100, 100, 100}, &late);
    lateCover.addComponent<Image>();
    EXPECT_EQ(at(150, 150), &lateCover);

    early.setActive(true);  // wakes after Late, but stands before it
    EXPECT_EQ(at(150, 150), &lateCover);
    // Listed from the back to the front: the last canvas is the one drawn on top, which is why
    // LateCover takes the tap.
    EXPECT_EQ(canvasesInDrawOrder(runtime), (std::vector<SceneObject*>{&canvasObject, &early, &late}));

    runtime.destroy(late);
    // Destruction is given a frame to take effect before the list is asked for again.
    runtime.runFrames(1, 1.0 / 60);
    EXPECT_EQ(at(150, 150)->name(), "EarlyCover");
    EXPECT_EQ(canvasesInDrawOrder(runtime), (std::vector<SceneObject*>{&canvasObject, &early}));
}

TEST_F(HitTest, SkipsWhatIsHiddenSwitchedOffOrNotATarget) {
    front.setActive(false);
    EXPECT_EQ(at(150, 150), &back);
    // Front is put back after each check, so the next one fails to hit it for a single new reason:
    // first its object, then its Image, then raycastTarget.
    front.setActive(true);
    front.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(at(150, 150), &back);
    front.getComponent<Image>()->setEnabled(true);
    front.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(at(150, 150), &back);
    back.setActive(false);
    EXPECT_EQ(at(10, 10), nullptr) << "the child of a hidden parent is hidden too";
    canvas.setEnabled(false);
    EXPECT_EQ(at(150, 150), nullptr) << "a switched-off canvas takes no input";
}

TEST_F(HitTest, ClickPressesTheButtonBehindALabelAndClearsTheSelectionElsewhere) {
    Button& play = button("Play", {600, 0, 200, 100});
    play.onClick = {call("Note")};
    // The label has the button's full size and is its child, so it is drawn over the button and
    // receives the pointer first.
    SceneObject& label = widget("Label", {0, 0, 200, 100}, &play.gameObject());
    label.addComponent<Text>().text = "Play";

    // click returns the object that was hit, the label, while the press and the selection go to
    // the button above it in the tree.
    EXPECT_EQ(events().click({700, 50}), &label);
    EXPECT_THAT(journal(), ElementsAre("Note"));
    EXPECT_EQ(events().currentSelectedGameObject().get(), &play.gameObject());

    events().click({150, 150});  // an image that is no widget
    EXPECT_FALSE(events().currentSelectedGameObject());

    // Selects the button again and adds the second journal entry. The click that follows must
    // leave the count at 2 and still clear the selection.
    play.press();
    play.interactable = false;
    events().click({700, 50});
    EXPECT_EQ(journal().size(), 2u) << "a button that is not interactable takes no click";
    EXPECT_FALSE(events().currentSelectedGameObject());
}

TEST_F(HitTest, RectsScaleWithTheScreenAndStretchWithTheirAnchors) {
    SceneObject& stretch = scene.createObject("Stretch", &canvasObject);
    auto& rt = stretch.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0.5f};
    rt.sizeDelta = {-20, 0};  // 10 units in from each side
    // The anchors span the full width and the lower half of 1280x720, giving 1280x360. sizeDelta
    // then takes 20 off the width, half on each side: x = 10, width = 1260.
    EXPECT_EQ(*rt.screenRect(), (Rect{10, 0, 1260, 360}));

    // Twice the size on both axes, so the scale is 2 and the rects double: 1260 becomes 2520 and
    // the inset of 10 becomes 20.
    runtime.service<UiScreen>().setSize({2560, 1440});
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);
    EXPECT_EQ(*rt.screenRect(), (Rect{20, 0, 2520, 720}));
    EXPECT_EQ(*front.getComponent<RectTransform>()->screenRect(), (Rect{200, 200, 200, 200}));

    // Twice as wide, same height: following the height keeps the scale at 1.
    runtime.service<UiScreen>().setSize({2560, 720});
    canvas.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
    // The width ratio is 2 and the height ratio 1. Halfway between them is the geometric mean,
    // sqrt(2 * 1), about 1.414, and not the average 1.5.
    canvas.matchWidthOrHeight = 0.5f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), std::sqrt(2.0f));
}

TEST_F(HitTest, AScaledParentScalesItsChildrenAboutItsPivot) {
    SceneObject& popup = widget("Popup", {0, 0, 200, 200});
    auto& prt = *popup.getComponent<RectTransform>();
    prt.pivot = {0.5f, 0.5f};
    prt.anchoredPosition = {740, 460};  // centred on (740, 460)
    popup.transform().setLocalScale({0.5f, 0.5f, 1});
    SceneObject& inner = widget("Inner", {0, 0, 100, 100}, &popup);
    // Half of 200 is 100, and the pivot stays at (740, 460), so the corner is 50 in from it: (690,
    // 410). Scaling about the corner would have left it at (640, 360).
    EXPECT_EQ(*prt.screenRect(), (Rect{690, 410, 100, 100}));
    // Inner inherits the scale, so its 100 units cover 50 pixels, and its corner follows the
    // popup's scaled corner.
    EXPECT_EQ(*inner.getComponent<RectTransform>()->screenRect(), (Rect{690, 410, 50, 50}));
}

TEST_F(HitTest, AWidgetOffAnyCanvasHasNoRectAndIsNeverHit) {
    SceneObject& loose = scene.createObject("Loose");
    loose.addComponent<RectTransform>();
    loose.addComponent<Image>();
    // With no canvas above it there is nothing to place it on the screen, so the rect comes back
    // empty and callers must check before using it.
    EXPECT_FALSE(loose.getComponent<RectTransform>()->screenRect());
    // The fixture's widgets end at 400, so only the loose one could have been found here.
    EXPECT_EQ(at(640, 360), nullptr);
}

TEST(UiScreenTest, RefusesASizeWithNoPixels) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    auto& screen = runtime.service<UiScreen>();
    // Zero, negative, NaN and infinite sizes are refused alike, and one bad axis is enough. The
    // size must remain the default after all four.
    for (Vec2 bad : {Vec2(0, 720), Vec2(1280, -1), Vec2(NAN, 720), Vec2(INFINITY, 720)})
        EXPECT_FALSE(screen.setSize(bad));
    EXPECT_EQ(screen.size(), UiScreen::kDefaultSize);
    EXPECT_TRUE(runtime.log().contains("UI screen size"));
}

}  // namespace
}  // namespace kerbside::testing
