// The examiner's sheet on screen in the shipped town: opened from the pause window, its
// lines say each verdict of the drive in the language shown with the cash it changed, the
// map has a marker per verdict, and a tapped marker replays the recorded seconds around
// its verdict, after which Back leaves the drive exactly as it was.

#include "sheet/sheet_panel.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "sheet/drive_recorder.h"
#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

// Everything a replay could leave changed: every object's place and whether it is shown,
// the car's motion and the clock's speed.
struct DriveState {
    std::vector<std::tuple<std::string, Vec3, Quat, bool>> objects;
    Vec3 carVelocity{0, 0, 0};
    double timeScale = 0;
};

// The first difference, for the failure message.
std::string firstDifference(const DriveState& a, const DriveState& b) {
    if (a.timeScale != b.timeScale) return "time scale " + std::to_string(b.timeScale);
    if (!(a.carVelocity == b.carVelocity)) return "the car's velocity";
    if (a.objects.size() != b.objects.size()) return std::to_string(b.objects.size()) + " objects";
    for (std::size_t i = 0; i < a.objects.size(); ++i) {
        const auto& [path, position, rotation, shown] = b.objects[i];
        if (shown != std::get<3>(a.objects[i])) return path + " shown or hidden";
        if (!(position == std::get<1>(a.objects[i]))) return path + " moved";
        if (!(rotation == std::get<2>(a.objects[i]))) return path + " turned";
    }
    return "nothing";
}

class SheetPanelTest : public TownSceneTest {
  protected:
    SceneObject& byId(const char* id) {
        SceneObject* o = runtime.activeScene()->findById(id);
        if (!o) throw std::runtime_error(std::string("no #") + id);
        return *o;
    }
    SheetPanel& panel() { return *byId("sheetView").getComponent<SheetPanel>(); }
    void press(const char* id) { ASSERT_TRUE(byId(id).getComponent<Button>()->press()) << id; }

    // Lesson 1 with the belt fastened two seconds in (+250) and a red light run (-20)
    // six seconds later, then the pause window with the sheet opened.
    MyGameManager& driveAndOpenTheSheet() {
        MyGameManager& m = load(kBuilds[0], 0);
        runtime.service<DriveRecorder>().start(kFrame);
        simulate(2);
        m.EngineStartFunction();
        m.seatbeltFucntion();
        simulate(5);
        // Put the car elsewhere, so the seconds around the belt show it where it was.
        m.PlayerCar->transform().setPosition(m.PlayerCar->transform().position() + Vec3{0, 0, 4});
        simulate(1);
        m.RedLightFunc();
        simulate(1);
        press("pauseButton");
        frames(2);
        press("sheetP");
        frames(1);
        return m;
    }

    DriveState state(MyGameManager& m) {
        DriveState s;
        const SceneObject* sheet = &byId("sheetView");
        runtime.activeScene()->walk([&](SceneObject& o) {
            for (const SceneObject* up = &o; up; up = up->parent())
                if (up == sheet) return true;  // the panel's own widgets are made anew
            s.objects.emplace_back(o.path(), o.transform().localPosition(), o.transform().localRotation(),
                                   o.activeSelf());
            return true;
        });
        if (auto* body = m.PlayerCar->getComponent<Rigidbody>()) s.carVelocity = body->velocity();
        s.timeScale = runtime.time().timeScale();
        return s;
    }
};

TEST_F(SheetPanelTest, ALineAndAMarkerPerVerdictInTheLanguageShown) {
    MyGameManager& m = driveAndOpenTheSheet();
    ASSERT_TRUE(byId("sheetPanel").activeInHierarchy());
    EXPECT_FALSE(byId("town.sheet.none").activeSelf());
    EXPECT_EQ(panel().lines(), (std::vector<std::string>{"1  0:02  You fastened your seat belt  +250",
                                                         "2  0:08  You ran a red light  -20"}));
    ASSERT_EQ(panel().markers().size(), 2u);
    const Color good = panel().markers()[0]->getComponent<Image>()->color;
    const Color fine = panel().markers()[1]->getComponent<Image>()->color;
    EXPECT_GT(good.g, good.r) << "the belt is drawn green";
    EXPECT_GT(fine.r, fine.g) << "the fine is drawn red";

    // Shown again in Japanese, the same verdicts are said in Japanese.
    byId("sheetView").setActive(false);
    m.arabicFucntion();
    byId("sheetView").setActive(true);
    EXPECT_EQ(panel().lines(), (std::vector<std::string>{"1  0:02  シートベルトを締めました  +250",
                                                         "2  0:08  赤信号を無視しました  -20"}));
    EXPECT_EQ(panel().markers().size(), 2u);
}

TEST_F(SheetPanelTest, EachMarkerIsNineMillimetresAcrossOnAPhone) {
    // 6.1 inches at 2340 x 1080: the most pixels to a millimetre on the fewest canvas units.
    runtime.service<UiScreen>().setSize({2340, 1080});
    driveAndOpenTheSheet();
    ASSERT_EQ(panel().markers().size(), 2u);
    for (const Handle<SceneObject>& marker : panel().markers()) {
        const std::optional<Rect> r = marker->getComponent<RectTransform>()->screenRect();
        ASSERT_TRUE(r);
        EXPECT_GE(std::min(r->width, r->height) * 25.4f / 422, 9.0f) << marker->path();
    }
}

TEST_F(SheetPanelTest, BeforeAnyVerdictThePanelSaysSo) {
    load(kBuilds[0], 0);
    simulate(1);
    press("pauseButton");
    press("sheetP");
    EXPECT_TRUE(panel().lines().empty());
    EXPECT_TRUE(panel().markers().empty());
    EXPECT_TRUE(byId("town.sheet.none").activeInHierarchy());
}

TEST_F(SheetPanelTest, AMarkerReplaysItsSecondsAndBackLeavesTheDriveAsItWas) {
    MyGameManager& m = driveAndOpenTheSheet();
    const DriveState before = state(m);
    const Vec3 carNow = m.PlayerCar->transform().position();

    ASSERT_TRUE(panel().markers()[0]->getComponent<Button>()->press());
    ASSERT_TRUE(panel().replaying());
    EXPECT_TRUE(byId("sheetReplay").activeInHierarchy());
    EXPECT_FALSE(byId("sheetPanel").activeInHierarchy());
    EXPECT_FALSE(byId("pauseWindow").activeSelf()) << "the drive is seen without the window over it";
    const double from = panel().replay()->shownTime();
    EXPECT_NEAR(from, 0, 0.05) << "four seconds before the belt at 2 s: the drive's first frame";
    frames(60);
    EXPECT_NEAR(panel().replay()->shownTime() - from, 1.0, 2 * kFrame) << "a second of the drive a second";
    EXPECT_NEAR((m.PlayerCar->transform().position() - carNow).z, -4, 0.1) << "the car where it was then";

    press("sheetBack");
    EXPECT_FALSE(panel().replaying());
    EXPECT_TRUE(byId("sheetPanel").activeInHierarchy());
    EXPECT_TRUE(byId("pauseWindow").activeSelf());
    EXPECT_EQ(firstDifference(before, state(m)), "nothing");

    // Closing the sheet in the middle of a replay puts everything back the same way.
    ASSERT_TRUE(panel().markers()[1]->getComponent<Button>()->press());
    frames(30);
    byId("sheetView").setActive(false);
    EXPECT_FALSE(panel().replaying());
    byId("sheetView").setActive(true);
    EXPECT_EQ(firstDifference(before, state(m)), "nothing");
}

TEST_F(SheetPanelTest, WithoutARecordingAMarkerChangesNothing) {
    MyGameManager& m = load(kBuilds[0], 0);
    simulate(1);
    m.seatbeltFucntion();
    press("pauseButton");
    press("sheetP");
    ASSERT_EQ(panel().markers().size(), 1u);
    ASSERT_TRUE(panel().markers()[0]->getComponent<Button>()->press());
    EXPECT_FALSE(panel().replaying());
    EXPECT_TRUE(byId("sheetPanel").activeInHierarchy());
    EXPECT_TRUE(logged("no recorded frames around verdict 1"));
}

}  // namespace
}  // namespace kerbside::testing
