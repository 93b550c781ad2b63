/*
 * Builds a graph of the scene's RoadLane objects once, then tests lesson routes against it. The
 * constructor numbers the lanes, measures the distance along each and works out which lane leads
 * to which. checkRoute turns the spawn point, each checkpoint and the bay into sets of places on
 * those lanes, and after each leg keeps just the places a car can have reached. An empty set ends
 * the check with a fault.
 */
#include "lesson_route.h"

#include <map>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "world/checkpoint_system.h"
#include "world/road_lane.h"

namespace kerbside::builder {
namespace {

// A spawn point stands in a lane when it is within half the lane's width (and this much
// more) of the centre line, turned along it within about 45 degrees.
constexpr float kSpawnSlack = 1.0f;
constexpr float kSpawnAlignment = 0.7f;
// A checkpoint's box may stop short of a lane's centre by this much.
constexpr float kCheckpointReach = 0.5f;
// A place a little behind another on the same lane still counts as ahead of it: the
// boxes of a checkpoint and the next zone may overlap.
constexpr float kSameSpot = 0.5f;

std::string describe(const SceneObject& o) {
    return o.path();
}

// A lane's waypoints: its switched-on descendants, depth first, as the game collects
// them once the scene runs (the built scene has not started, so no object is awake yet).
void waypointsOf(const SceneObject& o, bool self, std::vector<Vec2>& out) {
    // Returning here drops the whole subtree, so a child that is switched on under a switched-off
    // parent gives no waypoint either.
    if (!o.activeSelf()) return;
    if (!self) out.push_back(flat(o.transform().position()));
    for (const auto& child : o.children()) waypointsOf(*child, false, out);
}

}  // namespace

LaneNetwork::LaneNetwork(const Scene& scene) {
    const std::vector<RoadLane*> found = scene.findObjectsOfType<RoadLane>(true);
    std::map<const RoadLane*, std::size_t> number;
    // Number every lane before any is filled in, because a lane's `next` may point at one that
    // comes later in the list.
    for (std::size_t i = 0; i < found.size(); ++i) number[found[i]] = i;
    lanes_.resize(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        Lane& lane = lanes_[i];
        lane.width = found[i]->width;
        lane.intoBay = found[i]->kind == "bay";
        waypointsOf(found[i]->gameObject(), true, lane.points);
        // Running distance at each waypoint: gaps of 10 and 15 give 0, 10, 25. `along` keeps the
        // same length as `points`, which the place searches index together.
        float along = 0;
        for (std::size_t k = 0; k < lane.points.size(); ++k) {
            if (k > 0) along += glm::length(lane.points[k] - lane.points[k - 1]);
            lane.along.push_back(along);
        }
        // A handle that matches no lane found in the scene, an empty one included, adds no link.
        for (const Handle<RoadLane>& n : found[i]->next)
            if (auto it = number.find(n.get()); it != number.end()) lane.next.push_back(it->second);
    }
    // Which lanes lead to which, one junction after another.
    leadsTo_.assign(lanes_.size(), std::vector<bool>(lanes_.size(), false));
    // Each search starts from the successors of a, not from a itself, so leadsTo_[a][a] is true
    // only where the road loops back into a. Skipping lanes already marked is what ends the search
    // on such loops.
    for (std::size_t a = 0; a < lanes_.size(); ++a) {
        std::vector<std::size_t> open = lanes_[a].next;
        while (!open.empty()) {
            const std::size_t b = open.back();
            open.pop_back();
            if (leadsTo_[a][b]) continue;
            leadsTo_[a][b] = true;
            for (std::size_t c : lanes_[b].next) open.push_back(c);
        }
    }
}

std::vector<LaneNetwork::Place> LaneNetwork::placesOfSpawn(const SceneObject& spawn) const {
    const Vec2 at = flat(spawn.transform().position());
    const Vec2 facing = flat(spawn.transform().forward());
    std::vector<Place> out;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& lane = lanes_[i];
        for (std::size_t s = 0; s + 1 < lane.points.size(); ++s) {
            const Vec2 a = lane.points[s], b = lane.points[s + 1];
            const float t = closestOnSegment(a, b, at);
            const Vec2 on = a + (b - a) * t;
            const Vec2 dir = b - a;
            // With a width of 3.5 the limit is 1.75 + 1 = 2.75 from the centre line. A segment of
            // almost no length has to be skipped before the next line normalizes it.
            if (glm::length(at - on) > lane.width / 2 + kSpawnSlack || glm::length(dir) < 1e-4f) continue;
            if (glm::dot(glm::normalize(dir), facing) < kSpawnAlignment) continue;
            // The first segment that fits gives the lane's place and ends its search, so a lane
            // appears at most once in the result.
            out.push_back({i, lane.along[s] + t * glm::length(dir)});
            break;
        }
    }
    return out;
}

std::vector<LaneNetwork::Place> LaneNetwork::placesOfBox(const SceneObject& object, float margin) const {
    const auto* box = object.getComponent<BoxCollider>();
    // An object without a box lies on no lane; checkRoute then reports it, unless it is a bay that
    // the car park rule still accepts.
    if (!box) return {};
    const Box2 area = grown(footprint(object, *box), margin);
    std::vector<Place> out;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& lane = lanes_[i];
        for (std::size_t s = 0; s + 1 < lane.points.size(); ++s) {
            const std::optional<float> t = entersAt(lane.points[s], lane.points[s + 1], area);
            if (!t) continue;
            // t is the fraction of the segment at which the box begins: a segment from 20 to 30
            // entered at 0.3 gives 23.
            out.push_back({i, lane.along[s] + *t * (lane.along[s + 1] - lane.along[s])});
            break;
        }
    }
    return out;
}

std::vector<LaneNetwork::Place> LaneNetwork::placesOfBay(const SceneObject& bay) const {
    std::vector<Place> out = placesOfBox(bay, kBayReach);
    // A lane passing close by wins. The car park's distance is tried only when there is none, and
    // then the place is the very end of the lane.
    if (!out.empty()) return out;
    const Vec2 at = flat(bay.transform().position());
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& lane = lanes_[i];
        if (lane.intoBay && !lane.points.empty() && glm::length(lane.points.back() - at) <= kCarParkReach)
            out.push_back({i, lane.along.back()});
    }
    return out;
}

std::vector<LaneNetwork::Place> LaneNetwork::reachable(const std::vector<Place>& from,
                                                       const std::vector<Place>& targets) const {
    std::vector<Place> out;
    for (const Place& target : targets) {
        for (const Place& start : from) {
            // From 12 along a lane, a target at 11.6 still counts as ahead, while one at 11.4
            // needs a loop that leads back into the same lane.
            const bool ahead = start.lane == target.lane && target.along >= start.along - kSameSpot;
            if (ahead || leadsTo_[start.lane][target.lane]) {
                out.push_back(target);
                break;
            }
        }
    }
    return out;
}

// Stops at the first leg that fails, since later legs have no known starting place, so one call
// adds at most one fault.
void LaneNetwork::checkRoute(const std::string& lesson, const SceneObject& spawn,
                             const CheckpointSystem& chain, std::vector<std::string>& faults) const {
    std::vector<Place> here = placesOfSpawn(spawn);
    if (here.empty()) {
        faults.push_back(lesson + ": " + describe(spawn) +
                         ": the spawn point stands in no lane of the road network, turned along it");
        return;
    }
    const SceneObject* last = &spawn;
    std::vector<const SceneObject*> legs;
    for (const Handle<SceneObject>& cp : chain.CP) legs.push_back(cp.get());
    // The bay goes last, and the loop below knows it by that position alone.
    legs.push_back(chain.ParkingArea.get());
    for (std::size_t k = 0; k < legs.size(); ++k) {
        const SceneObject* goal = legs[k];
        if (!goal) return;  // the field checks name an empty entry
        const bool bay = k + 1 == legs.size();
        const std::string what = bay ? "the parking bay" : "checkpoint " + std::to_string(k);
        // Margin 0 asks whether a centre line crosses the bay's own box. This must come before
        // placesOfBay, whose wider margin would accept such a bay as served by that lane.
        if (bay && !placesOfBox(*goal, 0).empty()) {
            faults.push_back(lesson + ": " + describe(*goal) +
                             ": the parking bay stands in a running lane; a bay lies beside the lanes");
            return;
        }
        const std::vector<Place> places = bay ? placesOfBay(*goal) : placesOfBox(*goal, kCheckpointReach);
        if (places.empty()) {
            faults.push_back(lesson + ": " + describe(*goal) + ": " + what +
                             " lies on no lane of the road network");
            return;
        }
        std::vector<Place> next = reachable(here, places);
        if (next.empty()) {
            faults.push_back(lesson + ": " + describe(*goal) + ": " + what +
                             " cannot be reached on the road network from " + describe(*last));
            return;
        }
        // Carry on only from the places reached. A checkpoint across both directions lies on two
        // lanes, and keeping the one the car could not enter would let the next leg start on the
        // wrong side.
        here = std::move(next);
        last = goal;
    }
}

}  // namespace kerbside::builder
