#pragma once
// What the sheet's map draws of the town: the roads (the road network's lanes where the
// town has them, the road boxes under "Roads" always), the junctions and the zones of the
// lesson driven. Read from the running scene when the sheet is written.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kerbside {

class Runtime;

struct MapRect {
    Vec3 centre{0, 0, 0};
    float sizeX = 0;    // across, before the turn
    float sizeZ = 0;    // along
    float yaw = 0;      // degrees about the vertical
    std::string kind;   // roads: "road"; zones: "stop", "yield", "speed", "parking", "checkpoint", "sign"
    std::string label;  // the zone's tag or name
};

struct TownMap {
    std::vector<MapRect> roads;
    std::vector<std::vector<Vec3>> lanes;
    std::vector<Vec3> junctions;  // one mark each, from its lanes and its lights
    std::vector<MapRect> zones;
};

// The map of the active scene, with the zones of `lesson` (none when it is -1).
TownMap collectTownMap(Runtime& runtime, int lesson);

}  // namespace kerbside
