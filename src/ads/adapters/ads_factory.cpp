#include "ads/adapters/ads_factory.h"

namespace kerbside {

void InitDone(Runtime&, BaseMobileAdsSDKManager&) {}

}  // namespace kerbside
