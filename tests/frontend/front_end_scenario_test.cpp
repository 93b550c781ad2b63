// Scenario scripts played on the front end as it ships (the scene built from content/),
// in-process, until the program's build index 0 is that scene and the scripts can run
// with the others in tests/scenarios.

#include <filesystem>
#include <sstream>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

std::filesystem::path scriptDir() {
    return std::filesystem::path(__FILE__).parent_path() / "scenarios";
}

class FrontEndScenarioTest : public HeadlessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FrontEndScenarioTest, Passes) {
    const std::filesystem::path built = defaultSceneDir("frontend_tests") / "frontend.json";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << built << " has not been built";
    registerGameTypes(runtime.types());
    BuildList list;
    list.add(0, built);
    runtime.scenes().setBuildList(list);

    ScenarioParse parsed = parseScenarioFile(scriptDir() / GetParam(), &runtime.types());
    ASSERT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
    std::ostringstream report;
    const RunSummary summary = ScenarioRunner(runtime, report).run(*parsed.scenario);
    EXPECT_TRUE(summary.allPassed()) << report.str();
    EXPECT_GT(summary.passed, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FrontEndScenarioTest, ::testing::Values("first-launch.ksc"));

}  // namespace
}  // namespace kerbside::testing
