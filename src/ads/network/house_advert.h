#pragma once
// HouseAdvert: what a simulated network shows when it plays an advert in the game: a
// full-screen house creative carrying the network's name, over the active scene.
//
// An interstitial counts down and then offers its close button. A rewarded video must
// run its time before the reward is earned; its close button is there from the start,
// and closing early ends it without the reward, after the network's close-early
// question when it has one ("Close" ends it, "Keep Watching" goes on). The countdown
// runs in real time, since the game's clock crawls behind the pause and failure windows.
// If the scene goes away under the advert, the advert ends as closed.
//
// Built from code with the engine's UI widgets, so headless tests press its buttons:
// root "HouseAdvert(<network>)" with children "Title", "Creative", "Countdown",
// "CloseButton" and, when asked, "Question" with "QuestionClose" and "KeepWatching".

#include <memory>

#include "ads/network/network_plans.h"
#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class AdUnit;
class Runtime;
class Text;

class HouseAdvert : public Component {
  public:
    static constexpr const char* kTypeName = "HouseAdvert";
    static void reflect(TypeBuilder<HouseAdvert>& t);

    static constexpr double kInterstitialSeconds = 5;
    static constexpr double kRewardedSeconds = 15;

    // Puts the advert of `unit` on screen and raises its opened event; false when there
    // is no running scene to show it in. Main thread.
    static bool open(Runtime& runtime, const std::shared_ptr<AdUnit>& unit, const ShowPlan& plan,
                     const ShowOptions& options);

    // The buttons' operations.
    void CloseButton();
    void QuestionClose();
    void KeepWatching();

    double remainingSeconds() const { return remaining_; }
    bool rewardEarned() const { return earned_; }

    void update() override;
    void onDestroy() override;

  private:
    void build(const std::string& network, const CloseEarlyQuestion* question);
    void buildQuestion(const CloseEarlyQuestion& question);
    void refreshCountdown();
    void finish();

    std::weak_ptr<AdUnit> unit_;
    bool rewarded_ = false;
    bool hasQuestion_ = false;
    bool earned_ = false;
    bool ended_ = false;
    double remaining_ = 0;
    std::string rewardType_;
    double rewardAmount_ = 0;
    Handle<Text> countdown_;
    Handle<SceneObject> closeButton_;
    Handle<SceneObject> question_;
};

}  // namespace kerbside
