#pragma once
// What the driving town's lessons must hold, checked on the scene as the game's loader
// built it (world positions, resolved references), beyond the field limits of
// scene_checks.h. For every lesson of the scene's MyGameManager:
//   - every zone under the lesson's root is one the car's road rules read: its tag or
//     its name is a literal of the rule tables (src/rules/driving_rule_tables.h, the same
//     table the game runs), so a misspelt tag or a speed limit the table lacks is a fault;
//   - no two different signs stand at one spot among the sign groups the lesson shows
//     (its own and every earlier one) and its own objects;
//   - its route can be driven on the town's RoadLane network: from the spawn point
//     through each checkpoint in order into the parking bay;
//   - an angle-parking bay's four corner zones are all reached by a car of the driven
//     car's body parked in the bay.
// A scene without a MyGameManager has no lessons and passes. Each fault names the
// lesson, the object and the problem.

#include <string>
#include <vector>

namespace kerbside {
class Scene;
}

namespace kerbside::builder {

// Horizontal distance below which two signs stand at one spot.
inline constexpr float kSignSpot = 1.5f;

std::vector<std::string> checkLessons(const Scene& scene);

}  // namespace kerbside::builder
