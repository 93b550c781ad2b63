/*
 * Turns advertiser types into text and reads identifiers from an entry's list, answering
 * unexpected input with a fallback value.
 */
#include "ads/ad_types.h"

namespace kerbside {

std::string_view advertiserTypeName(AdvertiserType type) {
    switch (type) {
        case AdvertiserType::Admob:
            return "Admob";
        case AdvertiserType::Vungle:
            return "Vungle";
        case AdvertiserType::AdColony:
            return "AdColony";
        case AdvertiserType::Ironsource:
            return "Ironsource";
        case AdvertiserType::EngineVendor:
            return "EngineVendor";
        case AdvertiserType::Facebook:
            return "Facebook";
        case AdvertiserType::Chartboost:
            return "Chartboost";
        case AdvertiserType::Heyzap:
            return "Heyzap";
        case AdvertiserType::AppLovin:
            return "AppLovin";
        case AdvertiserType::Unknow:
            // Leaves the switch so that this enumerator and an out-of-range cast share one return.
            break;
    }
    return "Unknow";
}

std::string AdvertiserSettings::Data(InfoAdsType type) const {
    const auto index = static_cast<std::size_t>(type);
    // A negative index wraps to a huge unsigned value, so one test covers both ends. With two
    // entries, RewardId (2) yields "" while InterId (1) yields the second.
    return index < infoList.size() ? infoList[index].data : std::string();
}

bool isConfiguredId(const std::string& id) {
    return !id.empty() && id != "disable";
}

}  // namespace kerbside
