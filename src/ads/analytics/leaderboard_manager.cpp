#include "ads/analytics/leaderboard_manager.h"

#include "engine/core/runtime.h"

namespace kerbside {

void LeaderboardManager::AuthenticateToGameCenter(Runtime& runtime) {
    runtime.log().log("Authenicate Call");
}

// The publisher kit's reports go nowhere: the game reports through GameServices.
void LeaderboardManager::ReportScore(Runtime&, std::int64_t, const std::string&) {}
void LeaderboardManager::ReportProgress(Runtime&, const std::string&, double) {}
void LeaderboardManager::ShowLeaderboard(Runtime&) {}

}  // namespace kerbside
