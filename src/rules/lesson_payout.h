#pragma once
// What a finished lesson pays for its cash score, and which lessons unlock an
// achievement. Pure rules, so the completion window and its tests share them.

#include <cstdint>

namespace kerbside {

struct LessonPayout {
    std::int32_t cash = 0;  // the lesson's cash payout (it replaces the score)
    std::int32_t gold = 0;  // gold added to the lesson's gold
};

// A score of 0 (or less) pays nothing; up to 500 pays 5000 and 5 gold; up to 1000 pays
// 10000 and 10 gold; above that the score itself plus 10000, and 15 gold.
LessonPayout lessonPayout(std::int32_t score);

// The achievement unlocked by finishing `level` (every fourth one: 3, 7, ..., 39), or
// null for the other levels.
const char* lessonAchievement(std::int32_t level);

// a + b, held at the int limits instead of overflowing.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace kerbside
