// The examiner's map of the shipped town: one junction mark per junction of the road
// plan, at its middle, however many lanes run into it and whether it has lights or not.

#include "sheet/town_map.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

using TownMapTest = TownSceneTest;

TEST_F(TownMapTest, MarksEachJunctionOnceAtItsMiddle) {
    // The plan's nodes where roads meet: all but the dead ends and the bends where two
    // roads join.
    std::ifstream file(contentDir() / "town" / "network.json");
    const nlohmann::json plan = nlohmann::json::parse(file);
    std::vector<std::pair<std::string, Vec3>> junctions;
    for (const auto& [name, node] : plan.at("nodes").items()) {
        const std::string control = node.at("control");
        if (control == "end" || control == "join") continue;
        const nlohmann::json& at = node.at("at");
        junctions.emplace_back(name, Vec3{at[0].get<float>(), 0, at[2].get<float>()});
    }
    ASSERT_GT(junctions.size(), 10u);
    for (const Build& build : kBuilds) {
        SCOPED_TRACE(build.file);
        load(build, 13);
        const TownMap map = collectTownMap(runtime, 13);
        EXPECT_EQ(map.junctions.size(), junctions.size());
        for (const auto& junction : junctions) {
            const auto near =
                std::count_if(map.junctions.begin(), map.junctions.end(), [&](const Vec3& mark) {
                    return glm::distance(Vec3{mark.x, 0, mark.z}, junction.second) < 1;
                });
            EXPECT_EQ(near, 1) << junction.first;
        }
    }
}

}  // namespace
}  // namespace kerbside::testing
