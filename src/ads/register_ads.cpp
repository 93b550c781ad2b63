#include "ads/register_ads.h"

#include "ads/ads_test.h"
#include "ads/analytics/analytics_service.h"
#include "ads/analytics/leaderboard_manager.h"
#include "ads/network/house_advert.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

void registerAdsTypes(TypeRegistry& types) {
    types.ensure<AdsTest>();
    types.ensure<AnalyticsService>();
    types.ensure<LeaderboardManager>();
    // Made from code when a simulated network shows an advert; registered so that
    // scenario scripts can press its buttons by name.
    types.ensure<HouseAdvert>();
}

}  // namespace kerbside
