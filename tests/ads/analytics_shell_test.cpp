#include "ads/analytics/leaderboard_manager.h"

#include <gtest/gtest.h>

#include "ads/analytics/leader_lanecrest.h"
#include "engine/platform/game_services.h"
#include "support/headless.h"

namespace kerbside {
namespace {

class LeaderboardManagerTest : public testing::HeadlessTest {};

TEST_F(LeaderboardManagerTest, OnlyTheGameCenterSignInWritesAnything) {
    GameServices& services = runtime.service<GameServices>();
    services.pretendSignedIn(true);
    runtime.log().clearCapture();

    LeaderboardManager::ReportScore(runtime, 900, LeaderLanecrest::leaderboard_driving_points);
    LeaderboardManager::ReportProgress(runtime, LeaderLanecrest::achievement_road_learner, 100.0);
    LeaderboardManager::ShowLeaderboard(runtime);
    EXPECT_TRUE(runtime.log().captured().empty());
    EXPECT_TRUE(services.scores(LeaderLanecrest::leaderboard_driving_points).empty());
    EXPECT_EQ(services.openScreen(), nullptr);

    LeaderboardManager::AuthenticateToGameCenter(runtime);
    EXPECT_EQ(runtime.log().count("Authenicate Call"), 1u);
}

}  // namespace
}  // namespace kerbside
