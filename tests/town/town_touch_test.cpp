// The town's on-screen driving controls as a phone player meets them: every layout on
// both sides shows exactly its controls, each at least 9 mm across on a phone's screen,
// and driven by touch (the pedal held while the wheel turns, the steering buttons, tilt)
// through the same hit test as any tap; and the pause window's Controls panel, whose
// buttons are each as wide.

#include <cmath>
#include <string>
#include <vector>

#include "ads/advert_cover.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"
#include "engine/input/tilt_input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_settings.h"
#include "state/saved_keys.h"
#include "support/case_names.h"
#include "support/fake_ads.h"
#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

struct LayoutCase {
    int controls;
    std::string side;
    std::vector<std::string> shown;  // of the twelve driving controls
};

const char* kAllControls[] = {"Gas1", "Brake1", "Brake3", "Left1", "Right1", "Steering1",
                              "Gas2", "Brake2", "Brake4", "Left2", "Right2", "Steering2"};

// A phone in landscape: its screen in pixels and its density.
struct Phone {
    Vec2 pixels;
    float dpi;
};
// Phones of today in landscape: 6.1 inches at 2340 x 1080 (the tightest: the most
// pixels to a millimetre on the fewest canvas units), 6.5 inches at 2400 x 1080 and
// 6.7 inches at 3200 x 1440.
constexpr Phone kPhones[] = {{{2340, 1080}, 422}, {{2400, 1080}, 405}, {{3200, 1440}, 525}};

class TownTouchTest : public TownSceneTest, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    void layOut() {
        keys::set(runtime.prefs(), keys::Controls, GetParam().controls);
        keys::set(runtime.prefs(), keys::DrivingSide, GetParam().side);
        manager = &load(kBuilds[0], 0);
        VehicleSettings& settings = runtime.service<VehicleSettings>();
        settings.setSteeringWheel(GetParam().controls == 1);
        settings.setTilt(GetParam().controls == 3);
        manager->LeftOrRightManual();
        frames(1);
    }
    SceneObject& control(const std::string& name) { return *runtime.activeScene()->findById(name); }
    Vec2 centre(const std::string& name) {
        const std::optional<Rect> r = control(name).getComponent<RectTransform>()->screenRect();
        return r->min() + r->size() * 0.5f;
    }
    VehicleInput touch() { return manager->PlayerCarScript->input(InputSource::Touch); }
    PointerInput& pointers() { return runtime.service<PointerInput>(); }

    MyGameManager* manager = nullptr;
};

TEST_P(TownTouchTest, ShowsItsControlsEachAtLeastNineMillimetresOnAPhone) {
    layOut();
    std::vector<std::string> shown;
    for (const char* name : kAllControls)
        if (control(name).activeInHierarchy()) shown.emplace_back(name);
    EXPECT_EQ(shown, GetParam().shown);

    std::vector<std::string> tapped = shown;
    for (const char* other : {"pauseButton", "engineButton", "beltButton", "leftIndicator", "rightIndicator",
                              "hazardButton", "hornButton", "cameraButton"})
        tapped.emplace_back(other);
    for (const Phone& phone : kPhones) {
        runtime.service<UiScreen>().setSize(phone.pixels);
        const float nineMm = 9 / 25.4f * phone.dpi;
        for (const std::string& name : tapped) {
            const std::optional<Rect> r = control(name).getComponent<RectTransform>()->screenRect();
            ASSERT_TRUE(r) << name;
            EXPECT_GE(std::min(r->width, r->height), nineMm)
                << name << " on a " << phone.pixels.x << " x " << phone.pixels.y << " phone at " << phone.dpi
                << " dpi is " << r->width << " x " << r->height << " pixels";
        }
    }
}

TEST_P(TownTouchTest, DrivesTheCarByTouchWithThePedalHeldWhileSteering) {
    layOut();
    const std::string set = GetParam().side == "L" ? "1" : "2";
    ASSERT_TRUE(pointers().down(1, centre("Gas" + set)));
    EXPECT_EQ(touch().throttle, 1);
    switch (GetParam().controls) {
        case 1: {
            // A second finger at the top of the wheel, round to its right side.
            const std::optional<Rect> r =
                control("Steering" + set).getComponent<RectTransform>()->screenRect();
            const Vec2 c = centre("Steering" + set);
            pointers().down(2, c + Vec2(0, r->height * 0.4f));
            pointers().move(2, c + Vec2(r->width * 0.4f, 0));
            EXPECT_NEAR(touch().steer, 0.5f, 1e-3) << "a quarter turn of a half-turn lock";
            break;
        }
        case 2:
            pointers().down(2, centre("Right" + set));
            frames(30);  // the buttons swing the steer in at their sensitivity
            EXPECT_GT(touch().steer, 0.5f);
            break;
        case 3: {
            TiltInput& tilt = runtime.service<TiltInput>();
            tilt.setReading({0, TiltInput::kGravity, 0});  // rest, as the lesson began
            tilt.setReading({-0.3f * TiltInput::kGravity, 0.95f * TiltInput::kGravity, 0});
            frames(2);
            EXPECT_GT(touch().steer, 0.3f);
            break;
        }
    }
    EXPECT_EQ(touch().throttle, 1) << "steering never lets go of the gas";
    pointers().up(1);
    EXPECT_EQ(touch().throttle, 0);
    const std::string brake = GetParam().controls == 3 ? (set == "1" ? "Brake3" : "Brake4") : "Brake" + set;
    pointers().down(3, centre(brake));
    EXPECT_EQ(touch().brake, 1);
}

// The pause window's Controls panel on a phone: every button of both its pages, its tabs,
// Close and Reset, and the Cancel of its wait, at least 9 mm across.
class TownControlsPanelTest : public TownSceneTest {};

TEST_F(TownControlsPanelTest, TheControlsPanelsButtonsAreEachAtLeastNineMillimetresOnAPhone) {
    load(kBuilds[0], 0);
    Scene& town = *runtime.activeScene();
    town.findById("pauseWindow")->setActive(true);
    town.findById("helpPanel")->setActive(true);
    town.findById("helpPrompt")->setActive(true);
    town.findById("helpDashboard")->setActive(true);  // both pages at once: they share no place
    frames(1);
    std::vector<const Button*> buttons;
    for (Button* b : town.findById("helpPanel")->getComponentsInChildren<Button>()) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 16u * 2 + 5) << "two entries a control, two tabs, Close, Reset and Cancel";
    for (const Phone& phone : kPhones) {
        runtime.service<UiScreen>().setSize(phone.pixels);
        const float nineMm = 9 / 25.4f * phone.dpi;
        for (const Button* b : buttons) {
            const std::optional<Rect> r = b->gameObject().getComponent<RectTransform>()->screenRect();
            ASSERT_TRUE(r) << b->gameObject().path();
            EXPECT_GE(std::min(r->width, r->height), nineMm)
                << b->gameObject().path() << " on a " << phone.pixels.x << " x " << phone.pixels.y
                << " phone at " << phone.dpi << " dpi is " << r->width << " x " << r->height << " pixels";
        }
    }
}

class TownAdvertTest : public TownSceneTest {};

// The pause asks for an interstitial: while it is up, taps on the pause window beneath
// go nowhere, and once it closes the window answers again.
TEST_F(TownAdvertTest, ATapUnderAnAdvertReachesNothingAndTheGameGoesOnAfterIt) {
    std::shared_ptr<FakeAds> ads = FakeAds::install(runtime);
    coverPointersWithAdverts(runtime);
    MyGameManager& manager = load(kBuilds[0], 0);
    PointerInput& pointers = runtime.service<PointerInput>();
    const auto centreOf = [&](const char* id) {
        const std::optional<Rect> r =
            runtime.activeScene()->findById(id)->getComponent<RectTransform>()->screenRect();
        return r->min() + r->size() * 0.5f;
    };
    pointers.down(1, centreOf("Gas1"));
    EXPECT_EQ(manager.PlayerCarScript->input(InputSource::Touch).throttle, 1);

    pointers.down(2, centreOf("pauseButton"));
    pointers.up(2);
    ASSERT_EQ(ads->interstitials, 1);
    SceneObject& window = *runtime.activeScene()->findById("pauseWindow");
    ASSERT_TRUE(window.activeInHierarchy());
    frames(1);
    EXPECT_EQ(manager.PlayerCarScript->input(InputSource::Touch).throttle, 0)
        << "the advert let go of the gas";
    EXPECT_FALSE(pointers.down(3, centreOf("resume")));
    pointers.up(3);
    EXPECT_TRUE(window.activeInHierarchy()) << "the tap under the advert did not resume";

    ads->closeInters();
    pointers.down(3, centreOf("resume"));
    pointers.up(3);
    EXPECT_FALSE(window.activeInHierarchy());
    EXPECT_EQ(runtime.time().timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TownTouchTest,
                         ::testing::Values(LayoutCase{1, "L", {"Gas1", "Brake1", "Steering1"}},
                                           LayoutCase{2, "L", {"Gas1", "Brake1", "Left1", "Right1"}},
                                           LayoutCase{3, "L", {"Gas1", "Brake3"}},
                                           LayoutCase{1, "R", {"Gas2", "Brake2", "Steering2"}},
                                           LayoutCase{2, "R", {"Gas2", "Brake2", "Left2", "Right2"}},
                                           LayoutCase{3, "R", {"Gas2", "Brake4"}}),
                         kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
