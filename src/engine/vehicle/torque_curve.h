#pragma once
// TorqueCurve: the engine's full-throttle torque (newton metres) over its speed (rpm),
// given as points (rpm, torque) in rising rpm order and read by straight lines between
// them; below the first point and above the last the torque stays at the end value.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kerbside {

class TorqueCurve {
  public:
    // A small hatchback's 1.0 litre petrol engine, gentle enough for a learner.
    static std::vector<Vec2> hatchback();
    // False, with the reason in `error`, when `points` cannot make a curve: none given, a
    // value that is not finite, a torque below 0 or rpm values that do not rise.
    static bool valid(const std::vector<Vec2>& points, std::string& error);

    // `points` must be valid.
    explicit TorqueCurve(std::vector<Vec2> points = hatchback());
    float at(float rpm) const;
    const std::vector<Vec2>& points() const { return points_; }

  private:
    std::vector<Vec2> points_;
};

}  // namespace kerbside
