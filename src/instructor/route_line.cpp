/*
 * Rounds off the tight bends of a route by repeated smoothing. easeTightBends measures inner
 * points with bendRadius, marks the tight ones and their neighbours, and pulls the marked points
 * toward the middle of the two beside them, round after round.
 */
#include "instructor/route_line.h"

#include <algorithm>
#include <cmath>

#include "instructor/ground.h"

namespace kerbside {

namespace {

// Points either side of a tight one that are smoothed with it, and rounds of smoothing.
constexpr int kReach = 3;
constexpr int kRounds = 60;
constexpr float kStraight = 1e6f;

}  // namespace

float bendRadius(const Vec3& before, const Vec3& at, const Vec3& after) {
    // The circle through the three points: radius = abc / (4 x area).
    const float a = glm::length(flat(at - before));
    const float b = glm::length(flat(after - at));
    const float c = glm::length(flat(after - before));
    const Vec3 u = flat(at - before);
    const Vec3 v = flat(after - before);
    const float twiceArea = std::abs(u.x * v.z - u.z * v.x);
    // Points in line, or two on one spot, enclose no area and count as straight. Legs of 3 and 4
    // at a right angle give 60 / 24, a radius of 2.5.
    if (twiceArea < 1e-6f) return kStraight;
    return a * b * c / (2 * twiceArea);
}

void easeTightBends(std::vector<Vec3>& points, float radius, std::size_t keep) {
    const int count = static_cast<int>(points.size()) - static_cast<int>(std::min(keep, points.size()));
    for (int round = 0; round < kRounds; ++round) {
        std::vector<char> ease(static_cast<std::size_t>(std::max(count, 0)), 0);
        bool any = false;
        for (int i = 1; i + 1 < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (bendRadius(points[at - 1], points[at], points[at + 1]) >= radius) continue;
            any = true;
            for (int k = std::max(1, i - kReach); k <= std::min(count - 2, i + kReach); ++k)
                ease[static_cast<std::size_t>(k)] = 1;
        }
        if (!any) return;
        // Moves are worked out from a copy, so a point already moved this round does not pull the
        // next one.
        const std::vector<Vec3> was = points;
        for (std::size_t i = 1; i + 1 < ease.size(); ++i) {
            if (!ease[i]) continue;
            const Vec3 middle = (was[i - 1] + was[i + 1]) * 0.5f;
            // Half the way to the neighbours' middle, with height left alone.
            points[i].x += (middle.x - was[i].x) * 0.5f;
            points[i].z += (middle.z - was[i].z) * 0.5f;
        }
    }
}

}  // namespace kerbside
