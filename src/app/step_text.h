#pragma once
// Numbers as the car and physics steps print them: to a useful number of places, with
// the trailing zeros and the sign of a negative zero dropped, so that a stopped car
// reads "0 km/h", not "3.95511e-08 km/h", and a point reads "(0, 0.19, -12.5)".

#include <string>

#include "engine/core/math.h"

namespace kerbside {

std::string decimal(double value, int places);
// "(x, y, z)", each to three places.
std::string point(const Vec3& v);

}  // namespace kerbside
