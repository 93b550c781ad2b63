#pragma once
// The driving town as it ships, for the town's tests: both builds the scene builder
// makes from content/town, parsed once per test program and loaded through the game's
// loader with every game type registered, on a runtime holding what a new installation
// has saved after its first menu start.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/my_game_manager.h"
#include "support/headless.h"

namespace kerbside::testing {

struct Build {
    const char* file;
    int index;
};
inline constexpr Build kBuilds[] = {{"town-high.json", 1}, {"town-low.json", 2}};

// The content folder of the tree the tests were built from.
std::filesystem::path contentDir();
// content/text/<language>.json.
nlohmann::json textTable(const std::string& language);

class TownSceneTest : public HeadlessTest {
  protected:
    TownSceneTest();

    // Loads `build` with "WhichLevel" `level`; the controller after its set-up.
    MyGameManager& load(const Build& build, int level);
    // The collider right under the car's middle, solid ones only.
    std::string groundUnder(const SceneObject& car);
    // Every error the log captured.
    std::vector<std::string> errors();
};

}  // namespace kerbside::testing
