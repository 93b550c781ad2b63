/*
 * Runs the game's adverts: it obtains a configuration, holds the network adapters, picks one for
 * each request and reports what happens to the analytics listeners. Start-up goes from startUp to
 * a fetch or a fallback, then through apply to answerStartUp, where the wrapper at the end builds
 * the adapters before the game hears the result. A show request tries adapters in turn until one
 * accepts; the router then holds the request and calls ended when the advert is over. The
 * configuration generation and the three cursors are shared state that must stay in step with the
 * adapter list.
 */
#include "ads/base_mobile_ads_sdk_manager.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "ads/adapters/ads_factory.h"
#include "ads/config/config_fetcher.h"
#include "ads/config/config_parser.h"
#include "ads/config/config_settings.h"
#include "ads/config/embedded_config.h"
#include "ads/log_utils.h"
#include "ads/mediation/adapter_choice.h"
#include "ads/mediation/advert_router.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "state/advert_keys.h"

namespace kerbside {

namespace {

// Runs a callback handed in by the game. A std::exception thrown by it is logged and stops here,
// so one failing callback does not keep the others in answerStartUp from their answer.
template <class F>
void callGame(Runtime& runtime, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogUtils::LogError(runtime, std::string("Ads: the game's ") + what + " callback failed: " + e.what());
    }
}

std::string networkOf(IAdsManager& adapter) {
    return std::string(advertiserTypeName(adapter.IsAdsType()));
}

// Gives the tail of a log message: the placement show becomes ' at "show"', and an empty name adds
// nothing.
std::string at(const std::string& placement) {
    return placement.empty() ? "" : " at \"" + placement + "\"";
}

AdsConfig embeddedConfig() {
    // The built-in text is checked by a test; should it ever be refused, run with nothing.
    ConfigParse parsed = parseAdsConfig(embeddedConfigText());
    return parsed.config ? std::move(*parsed.config) : AdsConfig{};
}

}  // namespace

BaseMobileAdsSDKManager::BaseMobileAdsSDKManager(Runtime& runtime)
    : runtime_(runtime),
      random_(std::random_device{}()),
      router_(std::make_unique<AdvertRouter>(runtime)),
      fetcher_(std::make_unique<ConfigFetcher>(runtime)) {
    // Made now so that they outlast the facade: the run's services go in the reverse of
    // the order they were made in, and the adapters use these until they are gone.
    LogUtils::logger(runtime);
    OrvexUtils::Now(runtime);
    StorePref::of(runtime);
    // A given seed replaces the random one, which makes the random choices of showOrder repeatable
    // from run to run.
    if (const std::optional<std::uint32_t> seed = adsConfigSettings(runtime).mediationSeed)
        random_.seed(*seed);
    runtime.service<AudioSystem>();

    // This is how the facade learns that an advert is over; ended() then reports it and gives the
    // sound back.
    router_->setOnEnding([this](const AdvertEnding& ending) { ended(ending); });
    // Uses the same clock as the times handed to router_->shown, since the watchdog has to compare
    // the two.
    runtime.addEndOfFrameHook([this] { router_->checkWatchdog(OrvexUtils::Now(runtime_)); });
    // Gives the gate rules to check against before start-up has finished; apply() replaces them.
    // Only the placements are taken, so configApplied_ stays unset.
    placements_ = embeddedConfig().placements;
}

// Defaulted here, where the headers of AdvertRouter and ConfigFetcher are included, because a
// unique_ptr needs the complete type to delete its object.
BaseMobileAdsSDKManager::~BaseMobileAdsSDKManager() = default;

BaseMobileAdsSDKManager& BaseMobileAdsSDKManager::Instance(Runtime& runtime) {
    // The service is made as the derived class, which is what lets MobileAdsSDKManager::InitSDK
    // cast this reference down.
    return runtime.service<MobileAdsSDKManager>();
}

std::vector<AdvertiserSettings>& BaseMobileAdsSDKManager::AdvertiserSettings() {
    // A reference to the live settings: edits take effect at once but do not raise
    // configGeneration_, so they do not cause the adapters to be rebuilt.
    return settings_.advertiserSettings;
}
std::vector<std::shared_ptr<IAdsManager>>& BaseMobileAdsSDKManager::AdsManagerList() {
    // Adapters the game adds here itself are not in factoryMade_ and therefore survive a rebuild.
    return adapters_;
}
bool BaseMobileAdsSDKManager::isTestAdsMode() const {
    return settings_.isTestAdsMode;
}
bool BaseMobileAdsSDKManager::isAdOnScreen() const {
    return router_->onScreen();
}

// ---- start-up -------------------------------------------------------------------------

void BaseMobileAdsSDKManager::InitSDK(Runtime& runtime, const std::string& url, AdsEventHandler callback,
                                      bool logger) {
    // Set before start-up begins, so that its own messages already follow the switch.
    LogUtils::setLogger(runtime, logger);
    Instance(runtime).startUp(url, std::move(callback));
}

void BaseMobileAdsSDKManager::startUp(const std::string& url, AdsEventHandler callback) {
    // Queued first, whichever way start-up goes, because each path below answers by emptying this
    // list, now or when the fetch ends.
    if (callback) waiting_.push_back(std::move(callback));
    if (startUp_ == StartUp::Fetching) {
        LogUtils::Log(runtime_,
                      "Ads: start-up is already fetching the configuration; answered when it arrives");
        return;
    }
    // A configuration taken from the network holds for the rest of the run. After a fallback this
    // test fails, so a later call tries the network again.
    if (startUp_ == StartUp::Fetched) return answerStartUp(true);

    const AdsConfigSettings& settings = adsConfigSettings(runtime_);
    // An address from the settings wins over the one passed in; url is not even parsed then.
    std::optional<ConfigAddress> address = settings.address;
    if (!address && !url.empty()) {
        std::string why;
        address = parseConfigAddress(url, why);
        if (!address)
            LogUtils::LogError(runtime_,
                               "Ads configuration address \"" + printableAddress(url) + "\" refused: " + why);
    }
    if (!address) {
        LogUtils::LogWarning(runtime_, "Ads: no configuration address; nothing is fetched");
        // The fallback only fills a gap: a configuration already in force is not replaced by an
        // older kept one.
        if (!configApplied_) {
            std::string keptError;
            auto kept = loadKeptConfig(settings.cacheDir, keptError);
            useFallback(std::move(kept), keptError);
        }
        return answerStartUp(false);
    }
    fetchingFrom_ = address->text();
    if (!fetcher_->start(*address, settings.timeout, settings.cacheDir,
                         [this](ConfigOutcome outcome) { finishStartUp(std::move(outcome)); })) {
        LogUtils::LogError(runtime_,
                           "Ads: the configuration fetch could not start: the last one has not finished");
        // With no kept configuration and no error text, useFallback goes straight to the built-in
        // one without logging a second error.
        if (!configApplied_) useFallback(std::nullopt, std::string());
        return answerStartUp(false);
    }
    // Set only once the fetch is accepted. A refused start leaves the state as it was, so the next
    // InitSDK call can try again.
    startUp_ = StartUp::Fetching;
    LogUtils::Log(runtime_, "Ads: fetching the configuration from " + fetchingFrom_);
}

void BaseMobileAdsSDKManager::finishStartUp(ConfigOutcome outcome) {
    if (outcome.fetched) {
        // Failing to save costs only the next run its kept copy; the fetched configuration is
        // still used now.
        if (!outcome.saveError.empty())
            LogUtils::LogWarning(
                runtime_, "Ads: the configuration could not be kept for the next run: " + outcome.saveError);
        // The state changes before the callbacks run, so a callback that calls InitSDK again is
        // answered at once instead of being queued behind a finished fetch.
        startUp_ = StartUp::Fetched;
        apply(std::move(*outcome.fetched), "network");
        return answerStartUp(true);
    }
    startUp_ = StartUp::Fallback;
    // The cases are tested in the same order as the code below and useFallback take them, so the
    // message names what is really used; keep them in step.
    const char* instead = configApplied_ ? "the configuration in force stays"
                          : outcome.kept ? "the last good configuration kept on disk is used"
                                         : "the built-in configuration is used";
    LogUtils::LogError(runtime_, "Ads: the configuration from " + fetchingFrom_ + " was not taken (" +
                                     std::string(configProblemName(outcome.problem)) + "): " + outcome.error +
                                     "; " + instead);
    report("ConfigRejected", std::string(configProblemName(outcome.problem)));
    if (!configApplied_) useFallback(std::move(outcome.kept), outcome.keptError);
    answerStartUp(false);
}

// Prefers the configuration kept on disk, then the built-in one. The error text matters only when
// nothing was kept.
void BaseMobileAdsSDKManager::useFallback(std::optional<AdsConfig> kept, const std::string& keptError) {
    if (kept) return apply(std::move(*kept), "cache");
    if (!keptError.empty())
        LogUtils::LogError(runtime_, "Ads: the kept configuration cannot be used: " + keptError +
                                         "; the built-in one is used");
    apply(embeddedConfig(), "default");
}

void BaseMobileAdsSDKManager::apply(AdsConfig config, std::string_view source) {
    StorePref& pref = StorePref::of(runtime_);
    pref.setTimeReloadAds(config.timeReloadAds);
    pref.setDisableBannerAds(config.disableBannerAds);
    pref.setBanerPosition(config.banerPosition);
    // When the configuration does not mention smart banners, the stored preference stays as it is.
    if (config.smartBanner) pref.setSmartBanner(*config.smartBanner);
    // Names that advertKey does not know are skipped, so a configuration can write only to the
    // known advert keys.
    for (const auto& [name, value] : config.networkKeys)
        if (const keys::StringKey* key = keys::advertKey(name)) keys::set(runtime_.prefs(), *key, value);

    // Counted before config.ads is moved from on the next statement.
    const auto enabled =
        std::count_if(config.ads.advertiserSettings.begin(), config.ads.advertiserSettings.end(),
                      [](const kerbside::AdvertiserSettings& e) { return e.useSDK; });
    settings_ = std::move(config.ads);
    placements_ = std::move(config.placements);
    configApplied_ = true;
    // Marks the existing adapters as out of date. For example, a fallback makes generation 1, and
    // a later successful fetch makes 2, on which buildAdapters replaces the adapters made for 1.
    ++configGeneration_;
    LogUtils::Log(runtime_, "Ads: configuration from the " + std::string(source) +
                                " in force: " + std::to_string(settings_.advertiserSettings.size()) +
                                " networks, " + std::to_string(enabled) + " enabled");
    report("ConfigLoaded", std::string(source));
}

void BaseMobileAdsSDKManager::answerStartUp(bool success) {
    // The list is taken out before any callback runs, because a callback may call InitSDK and add
    // to waiting_ during the loop.
    std::vector<AdsEventHandler> waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& callback : waiting) callGame(runtime_, "start-up", [&] { callback(success); });
}

void BaseMobileAdsSDKManager::buildAdapters(const std::function<void()>& factory) {
    // Several waiting callbacks may each ask for a build after one start-up; the first does the
    // work and the others find the generations equal and leave.
    if (configApplied_ && adaptersGeneration_ == configGeneration_) return;
    // Removes only what an earlier factory run made.
    std::erase_if(adapters_, [&](const std::shared_ptr<IAdsManager>& a) {
        return std::find(factoryMade_.begin(), factoryMade_.end(), a) != factoryMade_.end();
    });
    factoryMade_.clear();
    // Cursors are positions in adapters_, and the list has just changed, so the old positions no
    // longer mean the same adapters.
    interCursor_.reset();
    rewardCursor_.reset();
    bannerCursor_.reset();
    // The factory is not asked what it made; comparing the list with this copy shows it. Adapters
    // added before a failure are found this way too.
    const std::vector<std::shared_ptr<IAdsManager>> before = adapters_;
    try {
        factory();
    } catch (const std::exception& e) {
        LogUtils::LogError(runtime_, std::string("Ads: making the ad network adapters failed: ") + e.what());
    }
    for (const auto& adapter : adapters_)
        if (std::find(before.begin(), before.end(), adapter) == before.end()) factoryMade_.push_back(adapter);
    // Noted even after a failed factory run, so the build is not repeated until another
    // configuration is applied.
    adaptersGeneration_ = configGeneration_;
}

// ---- interstitials ----------------------------------------------------------------------

void BaseMobileAdsSDKManager::ActionInter(const std::string& eventName, AdsEventHandler callback) {
    // While adverts are held the game gets its answer at once, and neither a request nor a skip is
    // reported.
    if (held_) {
        LogUtils::Log(runtime_, "Ads: no interstitial" + at(eventName) + ": adverts are held");
        if (callback) callGame(runtime_, "interstitial", [&] { callback(false); });
        return;
    }
    // Reported before the gate is asked, so requests that are then skipped are counted as requests
    // too.
    report("InterRequest", eventName);
    const auto verdict = gate_.check(placements_, eventName, OrvexUtils::Now(runtime_));
    if (verdict != PlacementGate::Verdict::Show) {
        const bool off = verdict == PlacementGate::Verdict::Off;
        LogUtils::Log(runtime_, "Ads: no interstitial" + at(eventName) + ": " +
                                    (off ? "the placement is switched off" : "too soon after the last one"));
        // For the placement show refused for its spacing, the message reads "show|too-soon".
        report("InterSkipped", eventName + "|" + (off ? "off" : "too-soon"));
        if (callback) callGame(runtime_, "interstitial", [&] { callback(false); });
        return;
    }
    showInter(eventName, std::move(callback), std::nullopt);
}

void BaseMobileAdsSDKManager::ActionInter(AdsEventHandler callback) {
    ActionInter(std::string(), std::move(callback));
}

void BaseMobileAdsSDKManager::ShowInterstitial(AdsEventHandler callback, bool isNext) {
    std::optional<std::size_t> only;
    // The cursor moves even if that adapter then has nothing to show, so repeated calls do not get
    // stuck on it. With no adapters, only stays empty and the request ends as not filled.
    if (isNext && !adapters_.empty()) only = interCursor_ = nextAdapter(adapters_.size(), interCursor_);
    showInter(std::string(), std::move(callback), only);
}

void BaseMobileAdsSDKManager::showInter(const std::string& placement, AdsEventHandler callback,
                                        std::optional<std::size_t> only) {
    // With one adapter named there is no falling back to the others. Otherwise the order is walked
    // until an adapter really shows, since a loaded one may still refuse.
    if (only) {
        if (tryInter(*only, placement, callback)) return;
    } else {
        const auto order = showOrder(
            adapters_, settings_.mediationMode, [](IAdsManager& a) { return a.InterLoaded(); }, random_);
        for (std::size_t index : order)
            if (tryInter(index, placement, callback)) return;
    }
    LogUtils::Log(runtime_, "Ads: no interstitial ready" + at(placement));
    report("InterNoFill", placement);
    if (callback) callGame(runtime_, "interstitial", [&] { callback(false); });
}

bool BaseMobileAdsSDKManager::tryInter(std::size_t index, const std::string& placement,
                                       const AdsEventHandler& callback) {
    if (index >= adapters_.size() || !adapters_[index]) return false;
    const std::shared_ptr<IAdsManager> adapter = adapters_[index];  // the list may change during the show
    // The attempt must exist before the call, because its callbacks are what the adapter is given.
    // It ends in exactly one of notShown or shown.
    const AdvertRouter::Attempt attempt = router_->beginAttempt();
    if (!adapter->ShowInter(attempt.interClosed)) {
        router_->notShown(attempt);
        return false;
    }
    const float now = OrvexUtils::Now(runtime_);
    const std::string network = networkOf(*adapter);
    // Also set when mediation chose the adapter, so a later "next" request continues from the one
    // shown last.
    interCursor_ = index;
    // Starts the spacing for later ActionInter calls, whichever method asked for this show.
    gate_.shown(now);
    report("InterShow", placement + "|" + network);
    // Muted before the router takes the advert over, so that an ending reported from there comes
    // after the mute and can lift it.
    runtime_.service<AudioSystem>().setAdvertMuted(true);
    AdvertRequest request{AdvertKind::Interstitial, placement, callback, nullptr, nullptr};
    router_->shown(attempt, std::move(request), adapter, network, now);
    return true;
}

// ---- rewarded videos --------------------------------------------------------------------

void BaseMobileAdsSDKManager::ActionReward(RewardEventCloseHandler callback) {
    ActionReward(std::string(), std::move(callback));
}

void BaseMobileAdsSDKManager::ActionReward(const std::string& eventName, RewardEventCloseHandler callback) {
    if (held_) {
        LogUtils::Log(runtime_, "Ads: no rewarded video" + at(eventName) + ": adverts are held");
        if (callback) callGame(runtime_, "rewarded video", [&] { callback(false, false); });
        return;
    }
    report("RewardRequest", eventName);
    // There is no gate check for rewarded videos: neither a switched-off placement nor the
    // interstitial spacing stops them here.
    showReward(eventName, std::move(callback), nullptr, std::nullopt);
}

void BaseMobileAdsSDKManager::ShowRewardedVideo(RewardEventCloseHandler callback,
                                                RewardEventHandler rewardCallback, bool isNext) {
    std::optional<std::size_t> only;
    // Rewarded videos have a cursor of their own, so stepping through them does not move the
    // interstitial one.
    if (isNext && !adapters_.empty()) only = rewardCursor_ = nextAdapter(adapters_.size(), rewardCursor_);
    showReward(std::string(), std::move(callback), std::move(rewardCallback), only);
}

void BaseMobileAdsSDKManager::showReward(const std::string& placement, RewardEventCloseHandler callback,
                                         RewardEventHandler rewardCallback, std::optional<std::size_t> only) {
    if (only) {
        if (tryReward(*only, placement, callback, rewardCallback)) return;
    } else {
        const auto order = showOrder(
            adapters_, settings_.mediationMode, [](IAdsManager& a) { return a.RewardLoaded(); }, random_);
        for (std::size_t index : order)
            if (tryReward(index, placement, callback, rewardCallback)) return;
    }
    LogUtils::Log(runtime_, "Ads: no rewarded video ready" + at(placement));
    report("RewardNoFill", placement);
    // Both callbacks are answered, the reward first and the close last, so the game can treat the
    // close as the end of the request.
    if (rewardCallback) callGame(runtime_, "reward", [&] { rewardCallback(false, "", 0); });
    if (callback) callGame(runtime_, "rewarded", [&] { callback(false, false); });
}

// The rewarded counterpart of tryInter, with two callbacks from the attempt. It does not notify
// gate_, so a rewarded video does not push back the next interstitial.
bool BaseMobileAdsSDKManager::tryReward(std::size_t index, const std::string& placement,
                                        const RewardEventCloseHandler& callback,
                                        const RewardEventHandler& rewardCallback) {
    if (index >= adapters_.size() || !adapters_[index]) return false;
    const std::shared_ptr<IAdsManager> adapter = adapters_[index];
    const AdvertRouter::Attempt attempt = router_->beginAttempt();
    if (!adapter->ShowReward(attempt.rewardClosed, attempt.rewardEarned)) {
        router_->notShown(attempt);
        return false;
    }
    const float now = OrvexUtils::Now(runtime_);
    const std::string network = networkOf(*adapter);
    rewardCursor_ = index;
    report("RewardShow", placement + "|" + network);
    runtime_.service<AudioSystem>().setAdvertMuted(true);
    AdvertRequest request{AdvertKind::Rewarded, placement, nullptr, callback, rewardCallback};
    router_->shown(attempt, std::move(request), adapter, network, now);
    return true;
}

// Called by the router when an advert is over. The report's message is placement|network, and a
// rewarded close adds whether it was earned, as in placement|network|earned.
void BaseMobileAdsSDKManager::ended(const AdvertEnding& ending) {
    const std::string what = ending.placement + "|" + ending.network;
    switch (ending.how) {
        case AdvertEnding::How::Replaced:
            return report("AdReplaced", what);  // the newer one keeps the mute
        case AdvertEnding::How::GivenUp:
            report("AdGivenUp", what);
            break;
        case AdvertEnding::How::Closed:
            if (ending.kind == AdvertKind::Interstitial)
                report("InterClose", what);
            else
                report("RewardClose", what + "|" + (ending.gotReward ? "earned" : "not-earned"));
            break;
    }
    // Reached for both GivenUp and Closed; an ending that left this out would keep the game
    // silent.
    runtime_.service<AudioSystem>().setAdvertMuted(false);
}

// ---- banners ----------------------------------------------------------------------------

void BaseMobileAdsSDKManager::ShowBanner(bool isNext) {
    // An empty list has to leave here, because the "next" branch below picks a position and uses
    // it to index adapters_.
    if (adapters_.empty()) {
        LogUtils::Log(runtime_, "Ads: no banner: no ad network is set up");
        return;
    }
    std::vector<std::size_t> order;
    if (isNext)
        order.push_back(*(bannerCursor_ = nextAdapter(adapters_.size(), bannerCursor_)));
    else
        order = showOrder(
            adapters_, settings_.mediationMode, [](IAdsManager& a) { return a.BannerLoaded(); }, random_);
    // With isNext the order holds one adapter, so a refusal there ends the search.
    for (std::size_t index : order) {
        const std::shared_ptr<IAdsManager> adapter = adapters_[index];
        if (!adapter || !adapter->ShowBanner()) continue;
        // The other banners are hidden only after this one has shown. If no adapter can show,
        // nothing is hidden and the current banner stays.
        bannerCursor_ = index;
        // One banner at a time.
        for (const auto& other : adapters_)
            if (other && other != adapter) other->HideBanner();
        return;
    }
    LogUtils::Log(runtime_, "Ads: no banner ready");
}

void BaseMobileAdsSDKManager::HideBanner() {
    // Asks all adapters, not just the one at the cursor, so no banner depends on the cursor being
    // right.
    for (const auto& adapter : adapters_)
        if (adapter) adapter->HideBanner();
}

// ---- analytics --------------------------------------------------------------------------

void BaseMobileAdsSDKManager::addAnalyticListener(std::shared_ptr<IAnalyticListener> listener) {
    if (!listener) {
        LogUtils::LogError(runtime_, "Ads: addAnalyticListener was given no listener; ignored");
        return;
    }
    // Through a reference typeid gives the object's real class, not the interface. One listener is
    // held per class: a second of the same class takes the first one's place.
    const IAnalyticListener& added = *listener;
    const std::type_info& kind = typeid(added);
    for (auto& existing : listeners_) {
        const IAnalyticListener& held = *existing;
        if (typeid(held) == kind) {
            existing = std::move(listener);
            return;
        }
    }
    listeners_.push_back(std::move(listener));
}

void BaseMobileAdsSDKManager::report(std::string_view action, const std::string& message) {
    const auto listeners = listeners_;  // a listener may register another
    // A listener added during the loop hears its first event at the next report.
    for (const auto& listener : listeners) {
        try {
            // An exception from one listener is logged and the rest still get the event; analytics
            // trouble does not reach the show or start-up code.
            listener->LogEvent(std::string(action), message);
        } catch (const std::exception& e) {
            LogUtils::LogError(runtime_, "Ads: an analytics listener failed on \"" + std::string(action) +
                                             "\": " + e.what());
        }
    }
}

// ---- the game's start-up wrapper ---------------------------------------------------------

void MobileAdsSDKManager::InitSDK(Runtime& runtime, const std::string& url, AdsEventHandler callback,
                                  bool logger) {
    // The lambda below may run long after this call has returned, so it keeps a pointer to the
    // runtime, which must still exist by then.
    Runtime* run = &runtime;
    BaseMobileAdsSDKManager::InitSDK(
        runtime, url,
        [run, callback = std::move(callback)](bool success) {
            auto& facade = static_cast<MobileAdsSDKManager&>(Instance(*run));
            // Builds the adapters whether or not the fetch succeeded, since a fallback
            // configuration has networks to set up too. The game's callback comes after, so it can
            // already ask for adverts.
            facade.buildAdapters([&] { InitDone(*run, facade); });
            if (callback) callback(success);
        },
        logger);
}

void MobileAdsSDKManager::InitSDK(Runtime& runtime, AdsEventHandler callback, bool logger) {
    // With an empty address only one from the settings can be fetched; without that, start-up uses
    // a fallback and answers false.
    InitSDK(runtime, std::string(), std::move(callback), logger);
}

void MobileAdsSDKManager::InitSDK(Runtime& runtime, bool logger) {
    // Passing no callback still builds the adapters, because the wrapper above always hands its
    // own one to the base class.
    InitSDK(runtime, std::string(), nullptr, logger);
}

}  // namespace kerbside
