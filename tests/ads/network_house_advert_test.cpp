/*
 * Plays simulated adverts on a headless runtime and checks what the game hears and sees. A helper
 * creates a unit, waits out its load and ties its listener to a list of events; showing the unit
 * puts an advert object in the scene, whose buttons the tests press by path while simulated time
 * moves on. The events are then compared in order. A unit must be loaded before it is shown.
 * Banners are looked for in the persistent scene, and the last test sends real taps through the
 * event system to see who receives them.
 */
#include "ads/network/house_advert.h"

#include "ads/network/ad_unit.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "engine/ui/ui.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// What the game sees of an advert shown on screen, pressing its buttons as a player would.
class HouseAdvertTest : public HeadlessTest {
  protected:
    // The listener captures the fixture, so the unit must not outlive the test that holds it. The
    // half-second delay splits the load in two: one frame is too short for it, and 0.6 s more is
    // past it. The checks are EXPECTs because ASSERT cannot be used in a function that returns a
    // value.
    std::shared_ptr<AdUnit> loadedUnit(AdFormat format) {
        SimulatedNetwork& net = SimulatedNetworks::of(runtime).network("Vungle");
        net.setLoadPlan(format, LoadPlan{.delay = 0.5});
        AdListener listener;
        listener.opened = [this] { events.push_back("opened"); };
        listener.rewarded = [this](const std::string& type, double) { events.push_back("rewarded " + type); };
        listener.closed = [this] { events.push_back("closed"); };
        auto unit = net.createUnit(format, "placement", listener);
        unit->load();
        frames(1);
        EXPECT_FALSE(unit->isLoaded());  // the answer takes its time
        simulate(0.6);
        EXPECT_TRUE(unit->isLoaded());
        return unit;
    }

    SceneObject* advert() { return scene.find("HouseAdvert(Vungle)"); }
    // Has to find switched-off parts too: the interstitial test asks a CloseButton that is not yet
    // active for its state.
    SceneObject* part(const char* path) {
        return scene.findPath(std::string("HouseAdvert(Vungle)/") + path, true);
    }
    // Presses the Button component directly, with no look at whether the button is active or
    // covered. A test that cares about that must check activeSelf itself or click through the
    // EventSystem.
    void press(const char* path) {
        SceneObject* object = part(path);
        ASSERT_NE(object, nullptr) << path;
        object->getComponent<Button>()->press();
    }
    std::string countdown() { return part("Countdown")->getComponent<Text>()->text; }

    std::vector<std::string> events;
};

TEST_F(HouseAdvertTest, AnInterstitialCountsDownThenOffersItsCloseButton) {
    auto unit = loadedUnit(AdFormat::Interstitial);
    ASSERT_TRUE(unit->show());
    ASSERT_NE(advert(), nullptr);
    EXPECT_NE(part("Title")->getComponent<Text>()->text.find("Vungle"), std::string::npos);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    EXPECT_EQ(countdown(), "Close in 5");
    EXPECT_FALSE(part("CloseButton")->activeSelf());

    // The countdown runs in real time, even while the game's clock crawls.
    runtime.setTimeScale(0.01);
    // At a scale of 0.01 these 5.1 seconds move the game's clock by about 0.05, so a countdown on
    // game time would hardly have started.
    simulate(5.1);
    EXPECT_TRUE(part("CloseButton")->activeSelf());
    press("CloseButton");
    // The closed event needs no frame, as the rewarded tests below show; the frame lets the
    // advert's object leave the scene before it is looked up.
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_EQ(advert(), nullptr);
    EXPECT_FALSE(unit->isShowing());
}

TEST_F(HouseAdvertTest, ARewardedVideoPaysOnlyOnceItHasRunItsTime) {
    auto unit = loadedUnit(AdFormat::Rewarded);
    ASSERT_TRUE(unit->show());
    simulate(HouseAdvert::kRewardedSeconds + 0.1);
    EXPECT_EQ(countdown(), "Reward earned");
    press("CloseButton");
    // The order matters: the reward comes before the close, so a game can settle the payment when
    // it hears closed.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded coins", "closed"}));
}

TEST_F(HouseAdvertTest, TheCloseEarlyQuestionCanGoOnOrCloseWithoutTheReward) {
    auto unit = loadedUnit(AdFormat::Rewarded);
    ShowOptions options;
    options.closeEarly = CloseEarlyQuestion{"Vungle Ads!", "Sure?", "Close", "Keep Watching"};
    ASSERT_TRUE(unit->show(options));
    simulate(2);
    press("CloseButton");
    ASSERT_TRUE(part("Question")->activeSelf());
    EXPECT_EQ(part("Question/Title")->getComponent<Text>()->text, "Vungle Ads!");
    EXPECT_EQ(part("Question/KeepWatching/Label")->getComponent<Text>()->text, "Keep Watching");
    // Read while the question is up. The comparison after three more seconds is exact, because a
    // paused countdown subtracts nothing at all.
    const double left = advert()->getComponent<HouseAdvert>()->remainingSeconds();
    simulate(3);
    EXPECT_DOUBLE_EQ(advert()->getComponent<HouseAdvert>()->remainingSeconds(), left);  // paused while asking

    press("Question/KeepWatching");
    EXPECT_FALSE(part("Question")->activeSelf());
    // Going on must not use up the question: the second early close asks again, and only
    // QuestionClose ends the advert, without a reward.
    press("CloseButton");
    press("Question/QuestionClose");
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(HouseAdvertTest, WithoutAQuestionClosingEarlyEndsWithoutTheReward) {
    auto unit = loadedUnit(AdFormat::Rewarded);
    ASSERT_TRUE(unit->show());
    // With no question in the options, the press itself closes the advert, in the same frame it
    // was shown.
    press("CloseButton");
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(HouseAdvertTest, AnAdvertWhoseSceneGoesAwayEndsAsClosed) {
    auto unit = loadedUnit(AdFormat::Rewarded);
    ASSERT_TRUE(unit->show());
    // No frame follows, so closed must come out of the scene change itself. Without it a game that
    // waits for the advert to end would wait for good.
    runtime.scenes().createScene("next");
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(HouseAdvertTest, ABannerIsOnScreenWhileLoadedAndVisible) {
    SimulatedNetwork& net = SimulatedNetworks::of(runtime).network("Vungle");
    net.setLoadPlan(AdFormat::Banner, LoadPlan{.delay = 0});
    BannerLayout layout;
    layout.top = true;
    auto banner = net.createUnit(AdFormat::Banner, "banner", {}, layout);
    Scene& persistent = runtime.scenes().persistent();
    frames(1);
    // Creating a banner shows nothing; the object appears only after a load.
    EXPECT_EQ(persistent.find("Banner(Vungle)"), nullptr);
    banner->load();
    frames(2);
    SceneObject* strip = persistent.findPath("Banner(Vungle)/Strip");
    ASSERT_NE(strip, nullptr);
    // An anchor of 1 is the upper edge of the screen, which is what layout.top asked for.
    EXPECT_FLOAT_EQ(strip->getComponent<RectTransform>()->anchorMin.y, 1.0f);
    banner->setVisible(false);
    frames(2);
    // A hidden banner's object is removed, not just switched off.
    EXPECT_EQ(persistent.find("Banner(Vungle)"), nullptr);
}

}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

// A tap under an advert reaches the advert, never the game's window below it, even one
// that sorts above everything else the game has; once it closes, the game takes taps again.
TEST_F(HouseAdvertTest, ATapUnderTheAdvertGoesToTheAdvertNotTheGame) {
    SceneObject& window = scene.createObject("GameWindow");
    window.addComponent<Canvas>().sortingOrder = 100;
    SceneObject& pause = scene.createObject("PauseButton", &window);
    auto& rect = pause.addComponent<RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the button over its whole parent, so a tap in
    // the middle is sure to lie on it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    pause.addComponent<Image>();
    pause.addComponent<Button>();
    EventSystem& input = runtime.service<EventSystem>();

    auto unit = loadedUnit(AdFormat::Interstitial);
    ASSERT_TRUE(unit->show());
    EXPECT_TRUE(overlayBlocksInput(runtime));
    const Vec2 middle{640, 360};
    SceneObject* hit = input.click(middle);
    ASSERT_NE(hit, nullptr);
    // Both the advert's root and its direct children count as the advert.
    EXPECT_TRUE(hit == advert() || hit->parent() == advert()) << "the tap hit " << hit->path();
    EXPECT_EQ(input.currentSelectedGameObject().get(), nullptr) << "nothing of the game was pressed";
    EXPECT_NE(advert(), nullptr) << "the advert is still up";

    simulate(5.1);
    press("CloseButton");
    frames(1);
    EXPECT_FALSE(overlayBlocksInput(runtime));
    // The same tap at the same point now reaches the button, which proves that the advert alone
    // kept it away before.
    EXPECT_EQ(input.click(middle), &pause);
    EXPECT_EQ(input.currentSelectedGameObject().get(), &pause);
}

}  // namespace
}  // namespace kerbside::testing
