#pragma once
// The advertising vocabulary shared by the facade, its network adapters and the game:
// callback types, the enumerations (their values are part of the remote configuration),
// the configuration records and the two interfaces, IAdsManager (one per ad network)
// and IAnalyticListener (the facade's analytics events).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside {

// Start-up finished, or an interstitial closed (true) or could not be shown (false).
using AdsEventHandler = std::function<void(bool success)>;
// A rewarded video ended: shown and closed (success), and whether the reward was earned.
using RewardEventCloseHandler = std::function<void(bool success, bool gotReward)>;
// The network reported a reward, with its name and amount (empty and 0 when it gives none).
using RewardEventHandler = std::function<void(bool success, const std::string& type, double amount)>;

enum class AdvertiserType : std::int32_t {
    Admob = 0,
    Vungle = 1,
    AdColony = 2,
    Ironsource = 3,
    EngineVendor = 4,  // the engine vendor's own ad network
    Facebook = 5,      // Audience Network
    Chartboost = 6,
    Heyzap = 7,
    AppLovin = 8,
    Unknow = 9,
};

// The enumerator's name ("Admob", "EngineVendor", ...), as the configuration and the log
// write it; "Unknow" for a value outside the enumeration.
std::string_view advertiserTypeName(AdvertiserType type);

enum class MediationMode : std::int32_t { OrderMediation = 0, PercentMediation = 1 };

// Index into AdvertiserSettings::infoList. Pairs share an index: what each slot holds
// depends on the network.
enum class InfoAdsType : std::int32_t {
    BannerId = 0,
    SDKKey = 0,
    AppSignature = 1,
    InterId = 1,
    RewardId = 2,
    AppId = 3,
    TestDeviceId = 3,
};

enum class SupportedAdTypes : std::int32_t { None = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };
enum class BannerPosition : std::int32_t { TOP = 0, BOTTOM = 1 };
enum class BannerType : std::int32_t { Banner = 0, SmartBanner = 1 };

struct AdvertiserId {
    std::string data;         // the identifier itself
    std::string displayName;  // a label
};

struct AdvertiserSettings {
    AdvertiserType advertiser = AdvertiserType::Unknow;
    bool useSDK = false;
    std::string preprocessorDirective;
    std::string sdkLink;
    std::vector<AdvertiserId> infoList;
    bool directedForChildren = false;
    std::int32_t weight = 0;

    // The identifier of that kind, or "" when the list has no such slot.
    std::string Data(InfoAdsType type) const;
};

// An identifier that is empty or "disable" is not configured.
bool isConfiguredId(const std::string& id);

struct AdSettings {
    std::vector<AdvertiserSettings> advertiserSettings;
    MediationMode mediationMode = MediationMode::OrderMediation;
    bool isTestAdsMode = false;
};

class IAnalyticListener {
  public:
    virtual ~IAnalyticListener() = default;
    virtual void LogEvent(const std::string& action, const std::string& message) = 0;
};

// One ad network behind the facade. Callbacks given to ShowInter / ShowReward run on
// the main thread, at most once each.
class IAdsManager {
  public:
    virtual ~IAdsManager() = default;
    virtual bool BannerLoaded() = 0;
    virtual bool InterLoaded() = 0;
    virtual bool RewardLoaded() = 0;
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // True: showing, callback(true) follows at close. False: not ready.
    virtual bool ShowInter(AdsEventHandler callback) = 0;
    // True: showing; rewardCallback when earned, then callback(true, gotReward) at close.
    // False: not ready, and both callbacks have already been called with failure.
    virtual bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) = 0;
    virtual AdvertiserType IsAdsType() = 0;
    virtual std::int32_t Weight() = 0;
};

}  // namespace kerbside
