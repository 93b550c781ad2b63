#pragma once
// BaseMobileAdsSDKManager: the one advertising facade of a run. Game code asks it for
// three things only (start-up, an interstitial at a named placement, a rewarded video)
// and acts only in the callbacks, which arrive on the main thread, at most once per
// request. A request that finds no advert answers at once with failure.
//
// The facade is run-wide state: Instance(runtime) makes it on first use and it outlives
// every scene load. Callbacks from game components should be wrapped with boundTo()
// (engine/core/bound_callback.h) so that one arriving after its scene is gone is dropped.
//
// Behind it: the configuration (fetched off the main thread, checked, kept on disk;
// config/), the choice of network and the placement rules (mediation/), and the advert
// on screen, whose answers are routed to the game once each (mediation/advert_router.h).
// While an advert is on screen the game's sound is muted by the advert layer's own mute
// and isAdOnScreen() is true; the game itself keeps running. docs/ads.md tells it all.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_types.h"
#include "ads/config/ads_config.h"
#include "ads/mediation/placement_gate.h"

namespace kerbside {

class Runtime;
class AdvertRouter;
class ConfigFetcher;
struct AdvertEnding;
struct ConfigOutcome;

class BaseMobileAdsSDKManager {
  public:
    explicit BaseMobileAdsSDKManager(Runtime& runtime);
    virtual ~BaseMobileAdsSDKManager();
    BaseMobileAdsSDKManager(const BaseMobileAdsSDKManager&) = delete;
    BaseMobileAdsSDKManager& operator=(const BaseMobileAdsSDKManager&) = delete;

    static BaseMobileAdsSDKManager& Instance(Runtime& runtime);

    // Fetch the configuration from `url` (path "/config"), set up, then callback(success)
    // once: true when a configuration came from the server (now or earlier in this run),
    // false when the last good one kept on disk, or the built-in one, is in force instead.
    // The address given with --ads-config (setConfigAddress) takes the place of `url`; with
    // neither, nothing is fetched. A start-up while one is under way is answered with it;
    // once a configuration has come from the server, later start-ups answer at once.
    // `logger` switches the advertising log's Log level (see log_utils.h).
    static void InitSDK(Runtime& runtime, const std::string& url, AdsEventHandler callback, bool logger);

    std::vector<kerbside::AdvertiserSettings>& AdvertiserSettings();
    std::vector<std::shared_ptr<IAdsManager>>& AdsManagerList();
    bool isTestAdsMode() const;

    // An interstitial for the placement `eventName` if the placement rules allow it:
    // callback(true) when it closes, callback(false) when none could be shown.
    void ActionInter(const std::string& eventName, AdsEventHandler callback);
    void ActionInter(AdsEventHandler callback);
    // A rewarded video: callback(success, gotReward) once when it ends or cannot be shown.
    void ActionReward(RewardEventCloseHandler callback);
    void ActionReward(const std::string& eventName, RewardEventCloseHandler callback);

    // Straight through an adapter (the diagnostics screen); isNext asks for the next
    // adapter instead of the current one.
    void ShowInterstitial(AdsEventHandler callback, bool isNext);
    void ShowRewardedVideo(RewardEventCloseHandler callback, RewardEventHandler rewardCallback, bool isNext);
    void ShowBanner(bool isNext);
    void HideBanner();

    // One listener of each kind: a listener of a kind already registered takes its place.
    void addAnalyticListener(std::shared_ptr<IAnalyticListener> listener);

    // An advert covers the screen: the revive countdown holds while this is true.
    bool isAdOnScreen() const;

    // While held (a demonstration drive), every interstitial and rewarded video the game
    // asks for is answered at once with failure, as when none is loaded, and leaves no
    // trace: no analytics event, no placement timing, no advert shown.
    void holdAdverts(bool held) { held_ = held; }
    bool advertsHeld() const { return held_; }

    // Seeds the percent mediation's draw, for a run that must repeat exactly (tests).
    void seedMediation(std::uint32_t seed) { random_.seed(seed); }

  protected:
    // Runs `factory` (which appends adapters) unless the adapters it made last are for the
    // configuration in force; adapters it made for an older configuration are removed
    // first. Adapters put in the list by anyone else stay.
    void buildAdapters(const std::function<void()>& factory);

    Runtime& runtime_;

  private:
    enum class StartUp { NotStarted, Fetching, Fetched, Fallback };

    void startUp(const std::string& url, AdsEventHandler callback);
    void finishStartUp(ConfigOutcome outcome);
    void useFallback(std::optional<AdsConfig> kept, const std::string& keptError);
    void apply(AdsConfig config, std::string_view source);
    void answerStartUp(bool success);

    void showInter(const std::string& placement, AdsEventHandler callback, std::optional<std::size_t> only);
    void showReward(const std::string& placement, RewardEventCloseHandler callback,
                    RewardEventHandler rewardCallback, std::optional<std::size_t> only);
    bool tryInter(std::size_t index, const std::string& placement, const AdsEventHandler& callback);
    bool tryReward(std::size_t index, const std::string& placement, const RewardEventCloseHandler& callback,
                   const RewardEventHandler& rewardCallback);
    void ended(const AdvertEnding& ending);
    void report(std::string_view action, const std::string& message);

    AdSettings settings_;
    PlacementRules placements_;
    std::vector<std::shared_ptr<IAdsManager>> adapters_;
    std::vector<std::shared_ptr<IAdsManager>> factoryMade_;
    std::vector<std::shared_ptr<IAnalyticListener>> listeners_;
    PlacementGate gate_;
    std::mt19937 random_;
    std::optional<std::size_t> interCursor_, rewardCursor_, bannerCursor_;

    bool held_ = false;
    StartUp startUp_ = StartUp::NotStarted;
    std::vector<AdsEventHandler> waiting_;
    std::string fetchingFrom_;
    bool configApplied_ = false;
    std::uint64_t configGeneration_ = 0;
    std::uint64_t adaptersGeneration_ = 0;

    // Last, so that they go first: no fetch outcome or network event reaches a facade
    // that is being taken apart.
    std::unique_ptr<AdvertRouter> router_;
    std::unique_ptr<ConfigFetcher> fetcher_;
};

// The game's facade: its start-up wrapper turns the configuration into adapters (one per
// enabled entry, however often start-up runs) and then calls the game back.
class MobileAdsSDKManager : public BaseMobileAdsSDKManager {
  public:
    using BaseMobileAdsSDKManager::BaseMobileAdsSDKManager;

    static void InitSDK(Runtime& runtime, const std::string& url, AdsEventHandler callback, bool logger);
    static void InitSDK(Runtime& runtime, AdsEventHandler callback, bool logger);
    static void InitSDK(Runtime& runtime, bool logger);
};

}  // namespace kerbside
