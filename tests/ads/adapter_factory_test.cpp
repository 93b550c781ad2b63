/*
 * Checks how InitDone turns the facade's advertiser settings into adapters in AdsManagerList, and
 * which line it logs for each entry. The facade comes from Instance(runtime), so the fixture
 * empties its list first and scripts the networks whose adapters these tests build. Tests fill
 * AdvertiserSettings, call InitDone, then compare the log and the list.
 */
#include "ads/adapters/ads_factory.h"

#include "adapter_test_fixture.h"
#include "ads/adapters/network_names.h"
#include "ads/base_mobile_ads_sdk_manager.h"

namespace kerbside::testing {
namespace {

class FactoryTest : public AdapterTest {
  protected:
    FactoryTest() : facade(BaseMobileAdsSDKManager::Instance(runtime)) {
        for (const char* name :
             {networks::kAdmob, networks::kVungle, networks::kAudienceNetwork, networks::kAppLovin})
            scripted(name);
        // The size and position checks below must count only what InitDone adds during the test.
        facade.AdsManagerList().clear();
    }

    // Keeps the log order, so comparing the whole vector also catches a missing, extra or
    // misplaced line.
    std::vector<std::string> factoryLines() {
        std::vector<std::string> out;
        for (const LogEntry& e : runtime.log().captured())
            if (e.text.find("AdsSDK") != std::string::npos) out.push_back(e.text);
        return out;
    }

    BaseMobileAdsSDKManager& facade;
};

TEST_F(FactoryTest, AdmobHeyzapVungleMakeTwoAdaptersAndWarnAboutHeyzap) {
    facade.AdvertiserSettings() = {
        entry(AdvertiserType::Admob, {"b", "i", "r"}),
        entry(AdvertiserType::Heyzap, {"h"}),
        entry(AdvertiserType::Vungle, {"b", "i", "r", "app"}),
    };
    InitDone(runtime, facade);
    // The number is the entry's place in the settings, not in the adapter list: Heyzap uses up 1
    // without making an adapter, so Vungle logs 2 but sits at list index 1.
    EXPECT_EQ(factoryLines(), (std::vector<std::string>{
                                  "=================== AdsSDK 0 add AdmobAds ===================",
                                  "AdsSDK add Heyzap. But ads not implement.",
                                  "=================== AdsSDK 2 add VungleAds ===================",
                              }));
    ASSERT_EQ(facade.AdsManagerList().size(), 2u);
    EXPECT_EQ(facade.AdsManagerList()[0]->IsAdsType(), AdvertiserType::Admob);
    EXPECT_EQ(facade.AdsManagerList()[1]->IsAdsType(), AdvertiserType::Vungle);
}

TEST_F(FactoryTest, EntriesWithoutUseSdkAndUnknownNetworksMakeNothing) {
    auto off = entry(AdvertiserType::AppLovin, {"b", "i", "r", "key"});
    off.useSDK = false;
    // The first two entries make no adapter and log nothing, yet they still count, so Facebook is
    // reported as 2.
    facade.AdvertiserSettings() = {off, entry(AdvertiserType::Unknow, {}),
                                   entry(AdvertiserType::Facebook, {"b", "i", "r"})};
    InitDone(runtime, facade);
    EXPECT_EQ(factoryLines(),
              std::vector<std::string>{"=================== AdsSDK 2 add FacebookAds ==================="});
    ASSERT_EQ(facade.AdsManagerList().size(), 1u);
    // The Audience Network's views hang off the facade's object, which outlives scene loads.
    EXPECT_NE(runtime.scenes().persistent().find("MobileAdsSDKManager", true), nullptr);
    // Without a host object this adapter would not start its library, so being ready shows that
    // InitDone passed one.
    EXPECT_TRUE(facade.AdsManagerList()[0]->InterLoaded());
}

TEST_F(FactoryTest, EachNetworkHasItsPhrase) {
    // None of the entries has identifiers, yet each adapter is made and listed. An adapter without
    // identifiers refuses its shows by itself; the factory does not filter it out.
    facade.AdvertiserSettings() = {
        entry(AdvertiserType::AdColony, {}),     entry(AdvertiserType::Ironsource, {}),
        entry(AdvertiserType::EngineVendor, {}), entry(AdvertiserType::Chartboost, {}),
        entry(AdvertiserType::AppLovin, {}),
    };
    InitDone(runtime, facade);
    // The phrases are not uniform: Chartboost and AppLovin have no "Ads" ending, so they cannot be
    // built from one pattern.
    EXPECT_EQ(factoryLines(), (std::vector<std::string>{
                                  "=================== AdsSDK 0 add AdColonyAds ===================",
                                  "=================== AdsSDK 1 add IronsourceAds ===================",
                                  "=================== AdsSDK 2 add EngineVendorAds ===================",
                                  "=================== AdsSDK 3 add Chartboost ===================",
                                  "=================== AdsSDK 4 add AppLovin ===================",
                              }));
    EXPECT_EQ(facade.AdsManagerList().size(), 5u);
}

}  // namespace
}  // namespace kerbside::testing
