// Which network goes first: configured order, or a weighted draw that never wastes a
// ready advert.

#include <map>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ads/mediation/adapter_choice.h"

namespace kerbside {
namespace {

class Network : public IAdsManager {
  public:
    Network(std::int32_t weight, bool ready) : weight_(weight), ready_(ready) {}
    bool BannerLoaded() override { return false; }
    bool InterLoaded() override { return ready_; }
    bool RewardLoaded() override { return ready_; }
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    bool ShowInter(AdsEventHandler) override { return false; }
    bool ShowReward(RewardEventCloseHandler, RewardEventHandler) override { return false; }
    AdvertiserType IsAdsType() override { return AdvertiserType::Admob; }
    std::int32_t Weight() override { return weight_; }

  private:
    std::int32_t weight_;
    bool ready_;
};

AdapterList networks(std::vector<std::pair<std::int32_t, bool>> weightsAndReadiness) {
    AdapterList list;
    for (auto [weight, ready] : weightsAndReadiness) list.push_back(std::make_shared<Network>(weight, ready));
    return list;
}

const auto interReady = [](IAdsManager& a) { return a.InterLoaded(); };

TEST(AdapterChoice, OrderModeKeepsTheConfiguredOrderOfReadyNetworks) {
    std::mt19937 random(1);
    // Index 3 is left out despite the largest weight because it is not ready, and index 2 stays in
    // although its weight is 0: order mode ignores weights.
    const auto list = networks({{0, false}, {5, true}, {0, true}, {9, false}});
    EXPECT_EQ(showOrder(list, MediationMode::OrderMediation, interReady, random),
              (std::vector<std::size_t>{1, 2}));
}

TEST(AdapterChoice, PercentModeGoesFirstInProportionToWeight) {
    std::mt19937 random(42);
    // The ready weights add up to 3 + 1 + 0 = 4, so index 0 should lead 3 draws in 4. Counting the
    // unready 50 would cut that to 3 in 54.
    const auto list = networks({{3, true}, {1, true}, {0, true}, {50, false}});
    std::map<std::size_t, int> first;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const auto order = showOrder(list, MediationMode::PercentMediation, interReady, random);
        ASSERT_EQ(order.size(), 3u) << "every ready network is in the order";
        EXPECT_EQ(order.back(), 2u) << "weight 0 comes last";
        ++first[order.front()];
    }
    EXPECT_EQ(first.count(2), 0u);
    EXPECT_EQ(first.count(3), 0u) << "a network that is not ready is never tried";
    // 3 : 1 within a wide margin (the draw is seeded, so this is exact run to run).
    EXPECT_GT(first[0], kDraws * 70 / 100);
    // Around the expected 3000 of 4000, the bounds are 2800 and 3200.
    EXPECT_LT(first[0], kDraws * 80 / 100);
}

TEST(AdapterChoice, PercentModeWithNoWeightsFallsBackToOrder) {
    std::mt19937 random(3);
    // A negative weight counts as no weight, so there is nothing to draw from.
    const auto list = networks({{0, true}, {-4, true}, {0, true}});
    EXPECT_EQ(showOrder(list, MediationMode::PercentMediation, interReady, random),
              (std::vector<std::size_t>{0, 1, 2}));
}

TEST(AdapterChoice, LargeWeightsDoNotOverflow) {
    std::mt19937 random(5);
    // The sum is 6442450941, which does not fit in 32 bits, so the total needs a wider type.
    const auto list = networks({{INT32_MAX, true}, {INT32_MAX, true}, {INT32_MAX, true}});
    EXPECT_EQ(showOrder(list, MediationMode::PercentMediation, interReady, random).size(), 3u);
}

TEST(AdapterChoice, NextWrapsRoundAndStartsAtTheFirst) {
    EXPECT_EQ(nextAdapter(3, std::nullopt), 0u);
    EXPECT_EQ(nextAdapter(3, 0), 1u);
    EXPECT_EQ(nextAdapter(3, 2), 0u);
    // With no adapters the answer is still 0, which is not a valid index, so a caller has to check
    // for an empty list itself.
    EXPECT_EQ(nextAdapter(0, 4), 0u);
}

}  // namespace
}  // namespace kerbside
