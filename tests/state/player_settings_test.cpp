// The game's graphics choices and the quality presets they run, named once for both
// scenes: every choice has its preset, and nothing else is a choice.

#include <gtest/gtest.h>

#include "state/player_settings.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

TEST(GraphicsPresetsTest, EachChoiceRunsItsPresetAndNothingElseIsAChoice) {
    struct Case {
        std::int32_t graphics;
        int preset;
    };
    for (const Case c :
         {Case{keys::kGraphicsLow, 1}, Case{keys::kGraphicsMedium, 3}, Case{keys::kGraphicsHigh, 5}}) {
        EXPECT_EQ(settings::qualityLevelFor(c.graphics), c.preset) << c.graphics;
    }
    for (std::int32_t notAChoice : {0, 4, -1, 5})
        EXPECT_FALSE(settings::qualityLevelFor(notAChoice)) << notAChoice;
}

}  // namespace
}  // namespace kerbside
