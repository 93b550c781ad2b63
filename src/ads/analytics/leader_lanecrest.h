#pragma once
// The game-services entries of the game: one leaderboard and the ten achievements that
// every fourth lesson unlocks. Each value is the identifier the game-services platform
// knows the entry by; the local game services keep their scores and progress under it.

namespace kerbside {

struct LeaderLanecrest {
    static constexpr const char* leaderboard_driving_points = "leaderboard_driving_points";

    static constexpr const char* achievement_road_learner = "achievement_road_learner";
    static constexpr const char* achievement_safe_driver = "achievement_safe_driver";
    static constexpr const char* achievement_risk_taker = "achievement_risk_taker";
    static constexpr const char* achievement_extreme_driver = "achievement_extreme_driver";
    static constexpr const char* achievement_road_master = "achievement_road_master";
    static constexpr const char* achievement_law_obeyer = "achievement_law_obeyer";
    static constexpr const char* achievement_challenge_taker = "achievement_challenge_taker";
    static constexpr const char* achievement_eligible_instructor = "achievement_eligible_instructor";
    static constexpr const char* achievement_mistake_avoider = "achievement_mistake_avoider";
    static constexpr const char* achievement_professional_driver = "achievement_professional_driver";
};

}  // namespace kerbside
