// The facade's answers to the game: at most once per request, on the main thread, with
// the advert on screen and the game muted from show to close, whatever order, thread or
// number of times a network sends its events.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "ads/mediation/advert_router.h"
#include "ads/orvex_utils.h"
#include "engine/audio/audio.h"
#include "engine/core/bound_callback.h"
#include "support/headless.h"

namespace kerbside {
namespace {

using testing::HeadlessTest;

// A network scripted by the test: ready or not, and its events raised by hand.
class FakeNetwork : public IAdsManager {
  public:
    explicit FakeNetwork(AdvertiserType type, std::int32_t weight = 0) : type_(type), weight_(weight) {}

    // Public so that a test can change a network's state between requests.
    bool interReady = true;
    bool rewardReady = true;
    bool bannerReady = false;
    bool closeAtOnce = false;  // answers inside the show call, as some libraries do
    int interShows = 0;
    int rewardShows = 0;
    int bannerShows = 0;
    // Each successful show overwrites the stored handler. A test raises a network event by calling
    // it, and must copy it first if it wants to raise an event of an earlier advert.
    AdsEventHandler inter;
    RewardEventCloseHandler close;
    RewardEventHandler reward;

    bool BannerLoaded() override { return bannerReady; }
    bool InterLoaded() override { return interReady; }
    bool RewardLoaded() override { return rewardReady; }
    // The count goes up only when the banner is ready, and the comparison then holds, so the
    // result equals bannerReady.
    bool ShowBanner() override { return bannerReady && ++bannerShows > 0; }
    void HideBanner() override {}
    bool ShowInter(AdsEventHandler callback) override {
        if (!interReady) {
            // A refusal is reported twice, through the callback and through the return value, so
            // the facade has to treat the pair as one failure.
            if (callback) callback(false);
            return false;
        }
        ++interShows;
        inter = callback;
        // Fires before the return below, so the facade hears the close before it learns that the
        // show succeeded.
        if (closeAtOnce) inter(true);
        return true;
    }
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override {
        if (!rewardReady) {
            // The reward handler is answered before the close handler, since a close ends the
            // request.
            if (rewardCallback) rewardCallback(false, "", 0);
            if (callback) callback(false, false);
            return false;
        }
        ++rewardShows;
        close = callback;
        reward = rewardCallback;
        if (closeAtOnce) close(true, true);  // some libraries close inside the show call
        return true;
    }
    AdvertiserType IsAdsType() override { return type_; }
    std::int32_t Weight() override { return weight_; }

  private:
    AdvertiserType type_;
    std::int32_t weight_;
};

// Writes into a vector that belongs to the test, held by reference, so the vector must be alive
// whenever an event is logged.
class Listener : public IAnalyticListener {
  public:
    explicit Listener(std::vector<std::string>& into) : into_(into) {}
    void LogEvent(const std::string& action, const std::string& message) override {
        into_.push_back(action + ":" + message);
    }

  private:
    std::vector<std::string>& into_;
};

// Behaves exactly like its base. Only its type differs, which is what the test of one listener per
// kind relies on.
class OtherListener : public Listener {
    using Listener::Listener;
};

// What the game side was told, in order of arrival. Interstitial and close answers also record
// their thread; reward answers do not, so threads can be shorter than the number of callbacks run.
struct Answers {
    std::vector<bool> inter;
    std::vector<std::pair<bool, bool>> closes;
    std::vector<std::string> rewards;
    std::vector<std::thread::id> threads;
};

class FacadeRequests : public HeadlessTest {
  protected:
    FacadeRequests() : facade(BaseMobileAdsSDKManager::Instance(runtime)) {
        // The lambda reads the field on each call, so adding to clock moves time for the facade.
        // It is installed in the constructor body, when clock already has its starting value.
        OrvexUtils::setClock(runtime, [this] { return clock; });
    }

    // Appends to the facade's own list, so the order of add calls is the order of mediation. The
    // returned pointer shares the object, which lets the test raise events on it.
    std::shared_ptr<FakeNetwork> add(AdvertiserType type = AdvertiserType::Admob, std::int32_t weight = 0) {
        auto network = std::make_shared<FakeNetwork>(type, weight);
        facade.AdsManagerList().push_back(network);
        return network;
    }
    AdsEventHandler onInter() {
        return [this](bool success) {
            answers.inter.push_back(success);
            answers.threads.push_back(std::this_thread::get_id());
        };
    }
    RewardEventCloseHandler onClose() {
        return [this](bool success, bool gotReward) {
            answers.closes.emplace_back(success, gotReward);
            answers.threads.push_back(std::this_thread::get_id());
        };
    }
    RewardEventHandler onReward() {
        return [this](bool success, const std::string& type, double amount) {
            // The amount is cut to a whole number. A failure with an empty type reads "false  0",
            // with two spaces.
            answers.rewards.push_back((success ? "true " : "false ") + type + " " +
                                      std::to_string(static_cast<int>(amount)));
        };
    }
    bool muted() { return runtime.service<AudioSystem>().advertMuted(); }

    BaseMobileAdsSDKManager& facade;
    Answers answers;
    float clock = 1000;
};

TEST_F(FacadeRequests, WithNoNetworkEveryRequestAnswersFailureAtOnce) {
    // Repeated with no frame in between, so the failure has to come inside the call, and one
    // failed request must not block the next.
    for (int i = 0; i < 3; ++i) facade.ActionReward(onClose());
    facade.ActionInter("win", onInter());
    facade.ShowRewardedVideo(onClose(), onReward(), true);
    using Close = std::pair<bool, bool>;
    // Three closes come from the loop and the fourth from ShowRewardedVideo, which is also the
    // only call given a reward handler.
    EXPECT_EQ(answers.closes,
              (std::vector<Close>{{false, false}, {false, false}, {false, false}, {false, false}}));
    EXPECT_EQ(answers.rewards, std::vector<std::string>{"false  0"});
    EXPECT_EQ(answers.inter, std::vector<bool>{false});
    EXPECT_FALSE(facade.isAdOnScreen());
}

TEST_F(FacadeRequests, HeldAdvertsAnswerFailureAtOnceAndLeaveNoTrace) {
    auto network = add();
    std::vector<std::string> events;
    facade.addAnalyticListener(std::make_shared<Listener>(events));
    facade.holdAdverts(true);
    facade.ActionInter("win", onInter());
    facade.ActionInter("pause", onInter());
    facade.ActionReward(onClose());
    EXPECT_EQ(answers.inter, (std::vector<bool>{false, false}));
    EXPECT_EQ(answers.closes, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(network->interShows + network->rewardShows, 0);
    // Not even a request event is logged while adverts are held.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(facade.isAdOnScreen());
    EXPECT_TRUE(logged("Ads: no interstitial at \"win\": adverts are held"));

    // Released, the first interstitial is shown: the held ones took no placement time.
    facade.holdAdverts(false);
    facade.ActionInter("win", onInter());
    EXPECT_EQ(network->interShows, 1);
    EXPECT_FALSE(events.empty());
}

TEST_F(FacadeRequests, AnInterstitialIsOnScreenAndMutedFromShowToClose) {
    auto network = add();
    facade.ActionInter("win", onInter());
    EXPECT_TRUE(facade.isAdOnScreen());
    EXPECT_TRUE(muted());
    // A show that starts is not an answer; the game hears only when the advert closes.
    EXPECT_TRUE(answers.inter.empty());

    network->inter(true);
    network->inter(true);  // a repeated close
    EXPECT_EQ(answers.inter, std::vector<bool>{true});
    EXPECT_FALSE(facade.isAdOnScreen());
    EXPECT_FALSE(muted());
    EXPECT_TRUE(logged("late or repeated close event"));
}

TEST_F(FacadeRequests, ARewardSentTwiceAndClosedTwicePaysOnce) {
    auto network = add();
    facade.ShowRewardedVideo(onClose(), onReward(), false);
    network->reward(true, "coins", 5);
    // The request is still open here, so the repeat has to be dropped because a reward was already
    // delivered, not because the advert has closed.
    network->reward(true, "coins", 5);
    network->close(true, true);
    network->close(true, true);
    EXPECT_EQ(answers.rewards, std::vector<std::string>{"true coins 5"});
    EXPECT_EQ(answers.closes, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

TEST_F(FacadeRequests, ACloseBeforeTheRewardPaysNothing) {
    auto network = add();
    facade.ShowRewardedVideo(onClose(), onReward(), false);
    // The close settles the request with the network's own flag, so the game is told there was no
    // reward and the later one cannot contradict that.
    network->close(true, false);
    network->reward(true, "coins", 5);  // too late
    EXPECT_EQ(answers.closes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(answers.rewards.empty());
    EXPECT_FALSE(facade.isAdOnScreen());
}

TEST_F(FacadeRequests, EventsFromAnotherThreadArriveOnTheMainThreadOnce) {
    auto network = add();
    facade.ShowRewardedVideo(onClose(), onReward(), false);
    std::thread worker([&] {
        network->reward(true, "gold", 3);
        network->reward(true, "gold", 3);
        network->close(true, true);
        network->close(true, true);
    });
    // Joining first means all four events have been sent, so the empty list below shows that they
    // were queued and not merely slow. It also keeps the test from reading answers while the
    // worker runs.
    worker.join();
    EXPECT_TRUE(answers.closes.empty()) << "nothing runs on the network's thread";
    // One frame delivers the queue in the order it was sent, with the repeats dropped.
    frames(1);
    EXPECT_EQ(answers.rewards, std::vector<std::string>{"true gold 3"});
    ASSERT_EQ(answers.closes, (std::vector<std::pair<bool, bool>>{{true, true}}));
    // A single entry, because only the close handler records its thread here.
    EXPECT_EQ(answers.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_FALSE(muted());
}

TEST_F(FacadeRequests, ANetworkThatAnswersInsideItsShowIsHeardOnce) {
    auto network = add();
    // The close arrives while the facade is still inside its show call. The true returned
    // afterwards must not mark the advert as on screen or mute the game again, since no second
    // close would come to undo it.
    network->closeAtOnce = true;
    facade.ActionInter("win", onInter());
    EXPECT_EQ(answers.inter, std::vector<bool>{true});
    facade.ActionReward(onClose());
    EXPECT_EQ(answers.closes, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_FALSE(facade.isAdOnScreen());
    EXPECT_FALSE(muted());
}

TEST_F(FacadeRequests, AFailedShowIsAnsweredOnceAndTheNextNetworkTried) {
    // Only reserves the first place in the list; the Refuser defined below takes it over.
    add(AdvertiserType::Vungle);
    auto working = add(AdvertiserType::Admob);
    // Says ready, then refuses the show (and answers false itself, as adapters do).
    struct Refuser : FakeNetwork {
        using FakeNetwork::FakeNetwork;
        bool ShowInter(AdsEventHandler callback) override {
            // If this false were passed on, the game would hear a failure before the second
            // network had been tried.
            callback(false);
            return false;
        }
    };
    // Inherits interReady as true, so it is offered the show first.
    facade.AdsManagerList()[0] = std::make_shared<Refuser>(AdvertiserType::Vungle);
    facade.ActionInter("win", onInter());
    EXPECT_EQ(working->interShows, 1);
    working->inter(true);
    // One answer in all, from the network that did show.
    EXPECT_EQ(answers.inter, std::vector<bool>{true});
}

TEST_F(FacadeRequests, ANewShowReplacesAnAdvertThatHasNotClosed) {
    auto first = add(AdvertiserType::Admob);
    facade.ActionReward(onClose());
    // Copied now because the second show overwrites the network's stored handler.
    auto firstClose = first->close;
    facade.ActionReward(onClose());  // the first has not closed
    EXPECT_TRUE(logged("was replaced by a newer one"));
    firstClose(true, true);  // the replaced advert's close: dropped
    // The replaced request is never answered, neither when the new show begins nor when its own
    // close comes in late.
    EXPECT_TRUE(answers.closes.empty());
    EXPECT_TRUE(facade.isAdOnScreen());
    first->close(true, false);
    EXPECT_EQ(answers.closes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(muted());
}

TEST_F(FacadeRequests, AnAdvertThatNeverClosesIsGivenUp) {
    struct Case {
        // Whether the network reports a reward before it falls silent. It decides the answer given
        // when the advert is abandoned.
        bool rewardHeard;
        std::pair<bool, bool> answer;
    };
    for (const Case& c : {Case{false, {false, false}}, Case{true, {true, true}}}) {
        // Each pass starts from a clean record, so the size checks count this pass only.
        answers = {};
        auto network = add();
        facade.ActionReward(onClose());
        // ActionReward was given no reward handler, yet the event still counts: abandoning the
        // advert then answers {true, true}, so a reward already earned is not lost.
        if (c.rewardHeard) network->reward(true, "", 0);
        // One second short of the limit the advert must still be up. The further 2 seconds take it
        // to one second past the limit.
        clock += AdvertRouter::kWatchdogSeconds - 1;
        frames(1);
        EXPECT_TRUE(facade.isAdOnScreen());
        clock += 2;
        frames(1);
        EXPECT_FALSE(facade.isAdOnScreen());
        EXPECT_FALSE(muted());
        EXPECT_EQ(answers.closes, (std::vector<std::pair<bool, bool>>{c.answer}))
            << "reward heard: " << c.rewardHeard;
        network->close(true, true);  // far too late
        EXPECT_EQ(answers.closes.size(), 1u);
        // Without this the next pass would show the old network, first in the list, and the new
        // one would have no handler to call.
        facade.AdsManagerList().clear();
    }
}

TEST_F(FacadeRequests, ACallbackWhoseComponentIsGoneIsDroppedWithALogLine) {
    auto network = add();
    auto& holder = scene.createObject("Holder").addComponent<testing::Recorder>();
    bool ran = false;
    // Ties the callback to the holder component; the label is what the log line names when the
    // call is dropped.
    facade.ActionReward(boundTo<bool, bool>(holder, "revive reward", [&](bool, bool) { ran = true; }));
    runtime.destroy(holder.gameObject());
    // Runs a frame after the destroy request, so the holder is gone before the close arrives.
    frames(1);
    network->close(true, true);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(logged("dropped revive reward"));
    // Dropping the game's callback must not skip the facade's own cleanup, or the advert would
    // count as on screen for good.
    EXPECT_FALSE(facade.isAdOnScreen());
}

TEST_F(FacadeRequests, TheAdvertMuteIsSeparateFromTheGamesAudioPause) {
    AudioSystem& audio = runtime.service<AudioSystem>();
    auto network = add();
    facade.ActionInter("win", onInter());
    audio.setPaused(true);  // the completion window pauses the audio under the advert
    network->inter(true);
    // The close lifts the mute and leaves the pause alone, since the game set it. A single shared
    // flag would start the sound under the completion window.
    EXPECT_FALSE(audio.advertMuted());
    EXPECT_TRUE(audio.paused());
    audio.setPaused(false);
    facade.ActionReward(onClose());
    EXPECT_TRUE(audio.advertMuted());
    // The reverse also holds: showing an advert mutes without pausing.
    EXPECT_FALSE(audio.paused());
}

TEST_F(FacadeRequests, NothingIsHeardUnderAnAdvertAndLoopingMusicWaitsForItsClose) {
    auto& object = scene.createObject("Radio");
    auto& music = object.addComponent<AudioSource>();
    music.clip = runtime.assets().get<AudioClip>("music");
    music.loop = true;
    auto& horn = object.addComponent<AudioSource>();
    auto network = add();
    // The advert goes up before either sound is asked for, so both requests are made while muted.
    facade.ActionInter("win", onInter());
    music.play();
    horn.playOneShot(runtime.assets().get<AudioClip>("horn"), 1.0f);
    AudioSystem& audio = runtime.service<AudioSystem>();
    EXPECT_FALSE(audio.wasPlayed("horn"));
    EXPECT_FALSE(audio.wasPlayed("music"));
    network->inter(true);
    EXPECT_TRUE(audio.wasPlayed("music"));
    // A one-shot belongs to its moment, so it is discarded and not replayed late, while the
    // looping clip starts once the advert closes.
    EXPECT_FALSE(audio.wasPlayed("horn"));
}

// ---- mediation ------------------------------------------------------------------------

TEST_F(FacadeRequests, OrderMediationTakesTheFirstReadyNetwork) {
    auto first = add(AdvertiserType::Vungle);
    auto second = add(AdvertiserType::Admob);
    first->interReady = false;
    // With false the mediation mode picks the network; with true, as in the next test, the facade
    // steps to the next one in turn.
    facade.ShowInterstitial(onInter(), false);
    EXPECT_EQ(first->interShows, 0);
    EXPECT_EQ(second->interShows, 1);
}

TEST_F(FacadeRequests, NextStepsThroughTheNetworksWhateverTheirState) {
    auto a = add(AdvertiserType::Admob);
    auto b = add(AdvertiserType::Vungle);
    b->interReady = false;
    // The turns go to index 0, then 1, then back to 0.
    facade.ShowInterstitial(onInter(), true);
    // Closed before the next request, which would otherwise replace this advert and lose its
    // answer.
    a->inter(true);
    // Stepping does not fall through to a ready network: the one whose turn it is answers, and the
    // turn is used up even when it fails.
    facade.ShowInterstitial(onInter(), true);  // Vungle: not ready, answers false
    facade.ShowInterstitial(onInter(), true);  // round again to AdMob
    a->inter(true);
    EXPECT_EQ(answers.inter, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(a->interShows, 2);
}

// ---- placements and analytics -----------------------------------------------------------

TEST_F(FacadeRequests, APlacementWaitsItsLeastTimeAfterTheLastInterstitial) {
    // The built-in rules: "pause" waits 60 s after any interstitial, "win" never waits.
    auto network = add();
    facade.ActionInter("win", onInter());
    network->inter(true);
    // The show was at 1000, so 1059 is 59 s later and refused, while 1061 is 61 s later and
    // allowed. The wait runs from the "win" advert although "pause" is asking, and the refused
    // request does not restart it.
    clock += 59;
    facade.ActionInter("pause", onInter());
    EXPECT_EQ(network->interShows, 1);
    clock += 2;
    facade.ActionInter("pause", onInter());
    EXPECT_EQ(network->interShows, 2);
    network->inter(true);
    EXPECT_EQ(answers.inter, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(logged("no interstitial at \"pause\": too soon after the last one"));
}

TEST_F(FacadeRequests, AnalyticsHearEachEventOncePerKindOfListener) {
    std::vector<std::string> events;
    std::vector<std::string> others;
    for (int menuStart = 0; menuStart < 3; ++menuStart)
        facade.addAnalyticListener(std::make_shared<Listener>(events));
    facade.addAnalyticListener(std::make_shared<OtherListener>(others));
    auto network = add(AdvertiserType::Vungle);
    facade.ActionInter("win", onInter());
    network->inter(true);
    // Makes the reward request find no advert, which is logged as a request followed by a no-fill.
    network->rewardReady = false;
    facade.ActionReward(onClose());
    // Each entry is the action, a colon and the placement. Show and close events add the network
    // after a bar, and ActionReward has no placement, so its entries end at the colon.
    const std::vector<std::string> expected{"InterRequest:win", "InterShow:win|Vungle",
                                            "InterClose:win|Vungle", "RewardRequest:", "RewardNoFill:"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(others, expected);
}

}  // namespace
}  // namespace kerbside
