#include "ads/ad_types.h"

namespace kerbside {

std::string AdvertiserSettings::Data(InfoAdsType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < infoList.size() ? infoList[index].data : std::string();
}

bool isConfiguredId(const std::string& id) { return !id.empty() && id != "disable"; }

}  // namespace kerbside
