/*
 * Prices a lesson's score by fixed bands and looks up its achievement by level number. Nothing is
 * kept between calls, so the same input gives the same answer.
 */
#include "rules/lesson_payout.h"

#include <algorithm>
#include <array>
#include <limits>

#include "ads/analytics/leader_lanecrest.h"

namespace kerbside {

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    // Added in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 is then clamped
    // back to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

LessonPayout lessonPayout(std::int32_t score) {
    if (score <= 0) return {0, 0};
    if (score <= 500) return {5000, 5};
    if (score <= 1000) return {10000, 10};
    // A score of 1001 pays 11001.
    return {saturatingAdd(score, 10000), 15};
}

const char* lessonAchievement(std::int32_t level) {
    using L = LeaderLanecrest;
    static constexpr std::array<const char*, 10> kByFourth = {
        L::achievement_road_learner,    L::achievement_safe_driver,
        L::achievement_risk_taker,      L::achievement_extreme_driver,
        L::achievement_road_master,     L::achievement_law_obeyer,
        L::achievement_challenge_taker, L::achievement_eligible_instructor,
        L::achievement_mistake_avoider, L::achievement_professional_driver,
    };
    // Level 11 passes, as 11 % 4 is 3, and takes entry (11 - 3) / 4 = 2.
    if (level < 3 || level % 4 != 3) return nullptr;
    const std::int32_t index = (level - 3) / 4;
    // Level 43 would be entry 10, one past the table.
    if (index >= static_cast<std::int32_t>(kByFourth.size())) return nullptr;
    return kByFourth[static_cast<std::size_t>(index)];
}

}  // namespace kerbside
