// The rule that moves a selection by the keys: the nearest that way, straying sideways
// counting double, nothing that way keeps the selection.

#include "engine/input/ui_navigation.h"

#include <gtest/gtest.h>

namespace kerbside::testing {
namespace {

// Tables of cases are run through the selection rules without any scene or service. nearestThatWay
// picks an index from a list of centres, a starting point and one of these unit directions, with y
// upward. navigationWay yields such a direction from a device press, and confirmsSelection and
// goesBack sort out the remaining presses.
constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

struct WayCase {
    const char* what;
    std::vector<Vec2> centres;
    Vec2 from;
    Vec2 way;
    // An index into centres, or nullopt when the selection should stay where it is.
    std::optional<std::size_t> expected;
};

TEST(UiNavigation, TheNearestThatWayStrayingSidewaysCountingDouble) {
    // For {60, -40} the sideways part alone counts 120, more than the 100 straight down, so index
    // 0 wins. For {20, 50} the parts add up to at most 50 + 40 = 90, which still beats 100. Half a
    // unit upward counts as level.
    const WayCase cases[] = {
        {"a row: the next one right", {{100, 0}, {200, 0}, {300, 0}}, {0, 0}, kRight, 0},
        {"a row: left of the first, nothing", {{100, 0}, {200, 0}}, {0, 0}, kLeft, std::nullopt},
        {"a grid: straight down beats nearer but off to the side", {{0, -100}, {60, -40}}, {0, 0}, kDown, 0},
        {"off to the side counts double, not more", {{0, 100}, {20, 50}}, {0, 0}, kUp, 1},
        {"level with the selection is not that way", {{300, 0}, {0, 0.5f}}, {0, 0}, kUp, std::nullopt},
        {"the selection itself is never next", {{0, 0}}, {0, 0}, kRight, std::nullopt},
        {"a tie goes to the earlier", {{-50, 100}, {50, 100}}, {0, 0}, kUp, 0},
        {"nothing at all", {}, {0, 0}, kDown, std::nullopt},
    };
    for (const WayCase& c : cases) EXPECT_EQ(nearestThatWay(c.centres, c.from, c.way), c.expected) << c.what;
}

TEST(UiNavigation, KeysPadAndStickPointTheSameWays) {
    struct PressCase {
        DevicePress press;
        std::optional<Vec2> way;
    };
    const PressCase cases[] = {
        {{.key = Key::Up}, kUp},
        {{.key = Key::S}, kDown},
        {{.key = Key::A}, kLeft},
        {{.button = PadButton::DpadRight}, kRight},
        {{.axis = PadAxis::LeftY, .value = -0.8f}, kUp},  // a stick pushed up reads negative
        {{.axis = PadAxis::LeftX, .value = 0.7f}, kRight},
        {{.axis = PadAxis::RightX, .value = 1}, std::nullopt},
        {{.key = Key::Enter}, std::nullopt},
    };
    for (const PressCase& c : cases) {
        const std::optional<Vec2> way = navigationWay(c.press);
        // Stops the test on a mismatch, so the reads of c.way below happen only when both sides
        // hold a value.
        ASSERT_EQ(way.has_value(), c.way.has_value());
        if (way) {
            EXPECT_EQ(way->x, c.way->x);
            EXPECT_EQ(way->y, c.way->y);
        }
    }
    EXPECT_TRUE(confirmsSelection({.button = PadButton::A}));
    EXPECT_TRUE(confirmsSelection({.key = Key::Space}));
    EXPECT_TRUE(goesBack({.key = Key::Backspace}));
    EXPECT_TRUE(goesBack({.button = PadButton::B}));
    EXPECT_FALSE(goesBack({.key = Key::Escape})) << "Escape stays the pause key";
}

}  // namespace
}  // namespace kerbside::testing
