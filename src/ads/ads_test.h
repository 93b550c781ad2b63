#pragma once
// AdsTest: the advert diagnostics screen. No menu of the game leads to it; `kerbside
// --ads-test` opens its scene to check the networks one by one: interstitials and
// rewarded videos through the placement rules or straight through the current or the
// next adapter, banners shown and hidden, every callback written to the log.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/ui/button.h"

namespace kerbside {

class AdsTest : public Component {
  public:
    static constexpr const char* kTypeName = "AdsTest";
    static void reflect(TypeBuilder<AdsTest>& t);

    // The screen's own configuration address: the local configuration server of tools/.
    // An address given with --ads-config takes its place, as for the menu.
    static constexpr const char* kConfigAddress = "http://127.0.0.1:8080/config";

    Handle<Button> interButton;
    Handle<Button> rewardButton;
    Handle<Button> bannerHide;
    Handle<Button> bannerShow;
    // When the screen was made, in 100 ns ticks since the year 1; kept for the record.
    std::int64_t curr = creationTicks();

    void start() override;
    void update() override;

    void TestReward();
    void TestInter();
    void ShowBanner();
    void ShowInterButton();
    void ShowRewardButton();
    void HideBannerButton();
    void ShowNextBanner();
    void ShowNextInterButton();
    void ShowNextRewardButton();
    void Quit();
    void ShowMediationTestSuite();

  private:
    static std::int64_t creationTicks();
};

}  // namespace kerbside
