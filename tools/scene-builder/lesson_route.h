#pragma once
// A lesson's route on the town's RoadLane network: can a car that keeps to the lanes
// drive from the spawn point through each checkpoint in order into the parking bay? The
// bay itself lies beside the lanes, never across one: a car parked in it leaves the
// running lane free.
// A place is on a lane where the lane's centre line passes through its trigger box (a
// checkpoint across the road lies on both directions' lanes; a bay off the road on the
// lane that passes beside it, or for a car park's bay the lane that ends at its gate), and
// the spawn point where it stands in a lane turned along
// it. From a place the car may go on along its lane, or into any lane that the lane's
// `next` reaches, one junction after another.

#include <string>
#include <vector>

#include "lesson_geometry.h"

namespace kerbside {
class CheckpointSystem;
class RoadLane;
class Scene;
class SceneObject;
}  // namespace kerbside

namespace kerbside::builder {

// How far outside a bay's box the lane that serves it may pass: a lay-by beside the lane.
inline constexpr float kBayReach = 4.0f;
// A car park's bays lie off the lanes: a lane whose kind is "bay" ends at the car park's
// gate, and serves every bay within this distance of its end.
inline constexpr float kCarParkReach = 50.0f;

class LaneNetwork {
  public:
    explicit LaneNetwork(const Scene& scene);

    bool empty() const { return lanes_.empty(); }
    // Adds a fault for each leg of the route that cannot be driven, naming `lesson`.
    void checkRoute(const std::string& lesson, const SceneObject& spawn, const CheckpointSystem& chain,
                    std::vector<std::string>& faults) const;

  private:
    struct Lane {
        std::vector<Vec2> points;
        std::vector<float> along;  // distance from the first point to each point
        std::vector<std::size_t> next;
        float width = 3.5f;
        bool intoBay = false;  // its end leads into a car park
    };
    // A car on lane `lane`, `along` units from its start.
    struct Place {
        std::size_t lane;
        float along;
    };

    std::vector<Place> placesOfSpawn(const SceneObject& spawn) const;
    std::vector<Place> placesOfBox(const SceneObject& object, float margin) const;
    std::vector<Place> placesOfBay(const SceneObject& bay) const;
    // The places of `targets` a car at one of `from` can drive to.
    std::vector<Place> reachable(const std::vector<Place>& from, const std::vector<Place>& targets) const;

    std::vector<Lane> lanes_;
    std::vector<std::vector<bool>> leadsTo_;  // [a][b]: b can be reached from a's end
};

}  // namespace kerbside::builder
