/*
 * Connects the pointer input to the advertising facade, asking the facade anew at each query.
 */
#include "ads/advert_cover.h"

#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_input.h"

namespace kerbside {

void coverPointersWithAdverts(Runtime& runtime) {
    runtime.service<PointerInput>().setCover([&runtime] {
        // findService gives null before the facade exists.
        const MobileAdsSDKManager* ads = runtime.findService<MobileAdsSDKManager>();
        return ads && ads->isAdOnScreen();
    });
}

}  // namespace kerbside
