#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class Runtime;

// The publisher kit's game-services shell. Only the Game Center sign-in writes anything
// (a log line); the game's real score and achievement reports go through GameServices.
class LeaderboardManager : public Component {
  public:
    static constexpr const char* kTypeName = "LeaderboardManager";
    static void reflect(TypeBuilder<LeaderboardManager>&) {}

    static void AuthenticateToGameCenter(Runtime& runtime);
    static void ReportScore(Runtime& runtime, std::int64_t score, const std::string& leaderboardID);
    static void ReportProgress(Runtime& runtime, const std::string& aAcheivementId, double aprogress);
    static void ShowLeaderboard(Runtime& runtime);
};

}  // namespace kerbside
