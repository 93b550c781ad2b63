#pragma once
// The line a driver takes over the route's points: the lanes' own turns at a junction
// can be tighter than a car's lock allows at turning speed (a right turn from lane to
// lane is a quarter circle of 3), and a car that cannot follow them swings wide into
// the lane beside it, where another approach's zones lie. A driver starts such a turn
// a little earlier and ends it a little later; easeTightBends does the same to the
// points, smoothing each bend tighter than the car can take until it is not, and
// leaving every other point where it is.

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace kerbside {

// Smooths every stretch of `points` (flat, a short step apart) that bends tighter than
// `radius` metres, a few points either side, until none does or it has tried long enough.
// The last `keep` points stay as they are (the way into a bay is laid to be driven as it is).
void easeTightBends(std::vector<Vec3>& points, float radius, std::size_t keep = 0);

// The radius of the route a point bends through, from it and its two neighbours.
float bendRadius(const Vec3& before, const Vec3& at, const Vec3& after);

}  // namespace kerbside
