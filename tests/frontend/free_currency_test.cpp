// Free currency: rewarded videos, the one-time like and rate bonuses paid 4 s after the
// press, the 10000 cash button and the store page.

#include "engine/platform/platform_service.h"
#include "front_end_scene.h"

namespace kerbside::testing {
namespace {

// The preferences are set before the menu is loaded, so every test starts from 1000 cash and 20
// gold with the sounds on and no intro in the scene.
class FreeCurrencyTest : public FrontEndTest {
  protected:
    FreeCurrencyTest() {
        setInts({{"FT", 1}, {"Sfx", 1}, {"TotalCash", 1000}, {"TotalGold", 20}});
        loadMenuOnly();
    }
    // The texts come in dollar and gold pairs, one pair for each place that shows the totals, so
    // an expected list alternates cash and gold.
    std::vector<std::string> displays() {
        std::vector<std::string> out;
        for (const char* id : {"MDollarText", "MGoldText", "GDollarText", "GGoldText", "LDollarText",
                               "LGoldText", "MMDollarText", "MMGoldText", "SDollarText", "SGoldText",
                               "FCDollarText", "FCGoldText", "DRDollarText", "DRGoldText"})
            out.push_back(component<Text>(id).text);
        return out;
    }
};

TEST_F(FreeCurrencyTest, AWatchedCashVideoPaysAndRefreshesEveryDisplay) {
    auto ads = FakeAds::install(runtime);
    menu().GetFreeCash();
    EXPECT_EQ(keyInt("TotalCash"), 1000) << "paid when the video closes";
    ads->finishReward(true);
    EXPECT_EQ(keyInt("TotalCash"), 1500);
    EXPECT_EQ(displays(), (std::vector<std::string>{"1500", "20", "1500", "20", "1500", "20", "1500", "20",
                                                    "1500", "20", "1500", "20", "1500", "20"}));
    // The first flag tells whether a video was available, the second whether it was watched to the
    // end. A skipped video logs True then False, and no advert at all logs False twice.
    EXPECT_TRUE(logged("======== Reward Ads success: True  |GiveFreeCashReward True============="));
    EXPECT_EQ(sounds("next"), 1u);
}

TEST_F(FreeCurrencyTest, ASkippedVideoPaysNothingButIsLogged) {
    auto ads = FakeAds::install(runtime);
    menu().GetFreeCash();
    ads->finishReward(false);
    menu().GetFreeGold();
    ads->finishReward(false);
    EXPECT_EQ(keyInt("TotalCash"), 1000);
    EXPECT_EQ(keyInt("TotalGold"), 20);
    EXPECT_TRUE(logged("======== Reward Ads success: True  |GiveFreeCashReward False============="));
    EXPECT_TRUE(logged("======== Reward Ads success: True  |GiveFreeGoldReward False============="));
}

// No FakeAds is installed here, so the request ends at once, with no finishReward() needed.
TEST_F(FreeCurrencyTest, NoAdvertAtAllPaysNothing) {
    menu().GetFreeGold();
    EXPECT_EQ(keyInt("TotalGold"), 20);
    EXPECT_TRUE(logged("======== Reward Ads success: False  |GiveFreeGoldReward False============="));
}

TEST_F(FreeCurrencyTest, AWatchedGoldVideoPaysThreeGold) {
    auto ads = FakeAds::install(runtime);
    menu().GetFreeGold();
    ads->finishReward(true);
    EXPECT_EQ(keyInt("TotalGold"), 23);
    EXPECT_EQ(component<Text>("FCGoldText").text, "23");
}

TEST_F(FreeCurrencyTest, AVideoEndingAfterTheMenuIsGonePaysNothing) {
    auto ads = FakeAds::install(runtime);
    menu().GetFreeCash();
    // Replaces the menu's scene while the video is still open. The frame lets the change take
    // effect, and the check on rewardCloses proves that the callback is still waiting to be
    // called.
    runtime.scenes().createScene("lesson");
    frames(1);
    ASSERT_EQ(ads->rewardCloses.size(), 1u);
    ads->finishReward(true);
    EXPECT_EQ(keyInt("TotalCash"), 1000);
    EXPECT_TRUE(logged("dropped MainMenu GiveFreeCashReward reward callback"));
}

// The second press comes while the first payment is pending and must not add another 5000. The
// waits of 3.9 s and then 0.2 s put the payment between 3.9 and 4.1 s after the press.
TEST_F(FreeCurrencyTest, TheLikeBonusIsPaidOnceFourSecondsAfterThePress) {
    menu().GetFacebookLikeMoney();
    menu().GetFacebookLikeMoney();
    EXPECT_EQ(keyInt("GiveFMoney"), 0) << "recorded when paid";
    simulate(3.9);
    EXPECT_EQ(keyInt("TotalCash"), 1000);
    simulate(0.2);
    EXPECT_EQ(keyInt("TotalCash"), 6000);
    EXPECT_EQ(keyInt("GiveFMoney"), 1);
    EXPECT_EQ(component<Text>("MDollarText").text, "6000");
    menu().GetFacebookLikeMoney();
    simulate(5);
    EXPECT_EQ(keyInt("TotalCash"), 6000);
    EXPECT_EQ(sounds("next"), 3u) << "every press clicks";
    EXPECT_TRUE(runtime.service<Platform>().openedURLs().empty()) << "the like button opens no page";
}

// Opening the page and paying are separate: each press opens the store, but 10000 is added once,
// even when the second press comes before the first payment. The third press, after payment, still
// opens a page.
TEST_F(FreeCurrencyTest, TheRateButtonOpensTheStoreEveryTimeAndPaysOnce) {
    runtime.service<Platform>().pretendPlatform(RuntimePlatform::Android);
    menu().GetRateMoney();
    menu().GetRateMoney();
    simulate(5);
    EXPECT_EQ(keyInt("TotalCash"), 11000);
    EXPECT_EQ(keyInt("GiveRMoney"), 1);
    const std::string page = std::string("market://details?id=") + Platform::kDefaultApplicationIdentifier;
    EXPECT_EQ(runtime.service<Platform>().openedURLs(), (std::vector<std::string>{page, page}));
    EXPECT_TRUE(logged(Platform::kDefaultApplicationIdentifier));

    menu().GetRateMoney();
    simulate(5);
    EXPECT_EQ(keyInt("TotalCash"), 11000);
    EXPECT_EQ(runtime.service<Platform>().openedURLs().size(), 3u);
}

// Unlike GetRateMoney(), Rate() grants nothing, even after the wait is over.
TEST_F(FreeCurrencyTest, TheSocialRateButtonOnlyOpensTheStore) {
    menu().Rate();
    simulate(5);
    EXPECT_EQ(keyInt("TotalCash"), 1000);
    EXPECT_EQ(runtime.service<Platform>().openedURLs().size(), 1u);
    EXPECT_EQ(sounds("next"), 1u);
}

// DOWNLOADED is written but does not block a second payment: 1000 + 2 * 10000 = 21000.
TEST_F(FreeCurrencyTest, TheDownloadBonusPaysEveryTime) {
    menu().GRN123();
    menu().GRN123();
    EXPECT_EQ(keyInt("TotalCash"), 21000);
    EXPECT_EQ(keyInt("DOWNLOADED"), 1);
}

// The wait ends with the menu that started it. Reloading after 2 of the 4 seconds drops both
// payments, and since the keys are written only on payment they stay 0, so the bonus can still be
// earned.
TEST_F(FreeCurrencyTest, LeavingWithinFourSecondsLosesTheGrantButNotTheBonus) {
    menu().GetFacebookLikeMoney();
    menu().GetRateMoney();
    simulate(2);
    loadMenuOnly();  // a lesson launched and finished
    simulate(5);
    EXPECT_EQ(keyInt("TotalCash"), 1000);
    EXPECT_EQ(keyInt("GiveFMoney"), 0);
    EXPECT_EQ(keyInt("GiveRMoney"), 0);

    // The new menu starts clean: a double press again pays 5000 once.
    menu().GetFacebookLikeMoney();
    menu().GetFacebookLikeMoney();
    simulate(5);
    EXPECT_EQ(keyInt("TotalCash"), 6000);
    EXPECT_EQ(keyInt("GiveFMoney"), 1);
}

}  // namespace
}  // namespace kerbside::testing
