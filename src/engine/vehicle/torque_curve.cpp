/*
 * Checks and reads a line graph of torque over rpm. `valid` stops at the first point that breaks a
 * rule and names it in `error`. The constructor takes its points unchecked, so `at` relies on
 * their having passed: it needs at least one point, and strictly rising rpm keeps its division
 * from meeting a zero width.
 */
#include "engine/vehicle/torque_curve.h"

#include <algorithm>
#include <cmath>

namespace kerbside {

std::vector<Vec2> TorqueCurve::hatchback() {
    return {{1000, 52}, {2000, 66}, {3200, 74}, {4400, 72}, {5400, 65}, {6200, 55}};
}

bool TorqueCurve::valid(const std::vector<Vec2>& points, std::string& error) {
    if (points.empty()) {
        error = "it has no points";
        return false;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2& p = points[i];
        const std::string at = "point " + std::to_string(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            error = at + " is not finite";
        else if (p.y < 0)
            error = at + " has a torque below 0";
        else if (i > 0 && !(p.x > points[i - 1].x))
            error = at + " does not come after the one before it in rpm";
        if (!error.empty()) return false;
    }
    return true;
}

TorqueCurve::TorqueCurve(std::vector<Vec2> points) : points_(std::move(points)) {}

float TorqueCurve::at(float rpm) const {
    if (rpm <= points_.front().x) return points_.front().y;
    if (rpm >= points_.back().x) return points_.back().y;
    // An rpm strictly inside the curve has a point on either side. At 2600 the hatchback's lie at
    // (2000, 66) and (3200, 74), which gives 66 + 8 * 600 / 1200 = 70.
    const auto next = std::upper_bound(points_.begin(), points_.end(), rpm,
                                       [](float value, const Vec2& p) { return value < p.x; });
    const Vec2& b = *next;
    const Vec2& a = *(next - 1);
    return a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x);
}

}  // namespace kerbside
