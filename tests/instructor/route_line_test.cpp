// The line the instructor takes through a turn tighter than the car's lock: a junction's
// quarter circle of 3 from lane to lane, laid as the town lays it (points 1.5 apart).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "instructor/route_line.h"

namespace kerbside::testing {
namespace {

// East along z = 0 to the corner, a quarter circle of `radius` to the right, then south.
std::vector<Vec3> rightTurn(float radius) {
    std::vector<Vec3> points;
    for (float x = -30; x < 0; x += 1.5f) points.push_back({x, 0, 0});
    for (int k = 0; k <= 4; ++k) {
        const float a = glm::half_pi<float>() * static_cast<float>(k) / 4;
        points.push_back({radius * std::sin(a), 0, -radius + radius * std::cos(a)});
    }
    for (float z = -radius - 1.5f; z > -radius - 30; z -= 1.5f) points.push_back({radius, 0, z});
    return points;
}

float tightest(const std::vector<Vec3>& points, std::size_t upTo) {
    float r = 1e9f;
    for (std::size_t i = 1; i + 1 < upTo; ++i)
        r = std::min(r, bendRadius(points[i - 1], points[i], points[i + 1]));
    return r;
}

TEST(RouteLineTest, ATurnTighterThanTheLockIsEasedAndTheLanesEitherSideKept) {
    std::vector<Vec3> points = rightTurn(3);
    const std::vector<Vec3> laid = points;
    ASSERT_LT(tightest(points, points.size()), 4.0f);
    easeTightBends(points, 5);
    EXPECT_GE(tightest(points, points.size()), 4.5f) << "eased until nearly the radius asked";
    ASSERT_EQ(points.size(), laid.size());
    // The straights well before and after the turn are where the lanes are, and the eased
    // corner stays near the lanes' own: within a metre and a half of the line laid (points
    // of which are 1.5 apart).
    EXPECT_EQ(points.front(), laid.front());
    EXPECT_EQ(points[5], laid[5]);
    EXPECT_EQ(points.back(), laid.back());
    for (std::size_t i = 0; i < points.size(); ++i) {
        float nearest = 1e9f;
        for (const Vec3& p : laid) nearest = std::min(nearest, glm::length(points[i] - p));
        EXPECT_LT(nearest, 1.5f + 0.75f) << "point " << i;
    }
}

TEST(RouteLineTest, BendsTheCarCanTakeAndTheKeptEndAreLeftAlone) {
    std::vector<Vec3> wide = rightTurn(12);
    const std::vector<Vec3> laidWide = wide;
    easeTightBends(wide, 5);
    EXPECT_EQ(wide, laidWide);

    std::vector<Vec3> kept = rightTurn(3);
    const std::vector<Vec3> laid = kept;
    easeTightBends(kept, 5, kept.size() - 18);
    EXPECT_EQ(kept, laid) << "the turn lies within the kept end";
}

}  // namespace
}  // namespace kerbside::testing
