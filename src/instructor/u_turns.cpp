#include "instructor/u_turns.h"

#include <cmath>

#include "instructor/ground.h"

namespace kerbside {

namespace {

// How far beyond the zone, along the other lane, the turn starts, metres.
constexpr float kBeyond = 12;
// How far it swings out toward its own kerb first, metres.
constexpr float kSwing = 1.5f;
// The other lane is this far to the side at most, metres.
constexpr float kWidestRoad = 12;
constexpr int kArcPieces = 9;

}  // namespace

int addUTurns(LaneGraph& lanes, const std::vector<ZoneBox>& allowed) {
    int added = 0;
    for (const ZoneBox& zone : allowed) {
        // The lane through the zone (any direction), and the lane the other way.
        int through = -1;
        float best = std::max(zone.half.x, zone.half.z) + 1;
        for (std::size_t n = 0; n < lanes.size(); ++n) {
            const float d = glm::length(flat(lanes.node(static_cast<int>(n)).position - zone.centre));
            if (d < best && zone.containsFlat(lanes.node(static_cast<int>(n)).position, 1)) {
                best = d;
                through = static_cast<int>(n);
            }
        }
        if (through < 0) continue;
        const Vec3 along = lanes.node(through).direction;
        const Vec3 at = lanes.node(through).position;
        const int from = lanes.entry(at - along * kBeyond, -along, kWidestRoad);
        if (from < 0) continue;
        const Vec3 start = lanes.node(from).position;
        const Vec3 across = flat(at - start) - along * glm::dot(flat(at - start), along);
        const float gap = glm::length(across);
        if (gap < 1 || gap > kWidestRoad) continue;
        const Vec3 side = across / gap;  // from its lane toward the lane through the zone
        const Vec3 ahead = -along;       // the way it drives before the turn
        const Vec3 out = start + ahead * 3.0f - side * kSwing;
        const float radius = gap / 2 + kSwing;
        const Vec3 centre = out + side * radius;
        std::vector<Vec3> via{out};
        for (int k = 1; k <= kArcPieces; ++k) {
            const float t = glm::pi<float>() * static_cast<float>(k) / kArcPieces;
            via.push_back(centre - side * (radius * std::cos(t)) + ahead * (radius * std::sin(t)));
        }
        const int to = lanes.entry(start + side * gap + ahead * 3.0f + along * 5.0f, along, kWidestRoad / 2);
        if (to >= 0 && lanes.addLink(from, to, via)) ++added;
    }
    return added;
}

}  // namespace kerbside
