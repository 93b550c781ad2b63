// A scenario's set goes through a field's setter, as a scene file does: an image's fill
// is clamped, and expect compares against the clamped value.

#include <sstream>

#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

TEST(ScenarioSetSetter, SetWritesThroughTheSetter) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    Scene& scene = runtime.scenes().createScene("test");
    runtime.types().ensure<Image>();
    SceneObject& gauge = scene.createObject("Gauge");
    scene.setId("gauge", gauge);
    Image& image = gauge.addComponent<Image>();

    const ScenarioParse parsed = parseScenario(
        "set #gauge Image.fillAmount = 1.5\n"
        "expect field #gauge Image.fillAmount == 1\n"
        "set #gauge Image.fillAmount = -0.5\n"
        "expect field #gauge Image.fillAmount == 0\n",
        "gauge.ksc", &runtime.types());
    ASSERT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
    std::ostringstream out;
    const RunSummary summary = ScenarioRunner(runtime, out).run(*parsed.scenario);
    EXPECT_EQ(summary.failed, 0) << out.str();
    EXPECT_EQ(summary.passed, 2) << out.str();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
}

}  // namespace
}  // namespace kerbside::testing
