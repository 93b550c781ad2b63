// The scene check: the compact scene passes, and scene content that breaks the sizes
// the controller indexes is reported field by field, and never crashes a lesson.

#include "level/level_scene.h"
#include "level/level_scene_check.h"
#include "state/saved_keys.h"

namespace kerbside::testing {
namespace {

using SceneCheck = LevelTest;

TEST_F(SceneCheck, CompactSceneIsWhole) {
    MyGameManager& m = load();
    EXPECT_EQ(checkLevelScene(m), std::vector<std::string>{});
    EXPECT_FALSE(logged("scene check"));
}

TEST_F(SceneCheck, ReportsEveryBrokenSize) {
    MyGameManager& m = load();
    m.Levels.resize(39);
    m.cars.resize(18);
    m.DamageStatsother.resize(3);
    m.MistakesBars.resize(5);
    m.damagebars.resize(2);
    m.ParkInstruction.resize(26);
    m.whichTrafficOn[7] = 10;
    m.whichpedestrianOn[2] = -1;
    m.SpanishSTT.pop_back();
    m.Black = {};
    m.english[1] = {};
    const std::vector<std::string> problems = checkLevelScene(m);
    const std::vector<std::string> expected = {
        "cars has 18 entries, needs 19 (one template per car 0 to 18)",
        "Levels has 39 entries, needs 40 (one per level 0 to 39)",
        "whichTrafficOn[7] is group 10, but Traffics has 10 entries",
        "whichpedestrianOn[2] is group -1, but Pedestrians has 4 entries",
        "DamageStatsother has 3 entries, needs 4 (the four displays the windows hide)",
        "MistakesBars has 5 entries, needs 6 (six mistake bars)",
        "damagebars has 2 entries, needs 3 (three damage bars)",
        "ParkInstruction has 26 entries, needs 27 (the 27 instruction panels)",
        "SpanishSTT has 2 entries, needs 3 (a text for each of ScoreTellerText's widgets)",
        "Black is not set",
        "english[1] is not set",
    };
    // One line per problem; they come in the order the controller declares its fields.
    EXPECT_THAT(problems, ::testing::UnorderedElementsAreArray(expected));
}

// A scene with short arrays loads, says what is wrong when it wakes, and every operation
// that would index past the end skips that step.
TEST_F(SceneCheck, ShortSceneRunsAndSaysWhy) {
    keys::set(runtime.prefs(), keys::WhichLevel, 30);
    nlohmann::json scene = levelSceneJson(runtime.types());
    auto& fields = scene["objects"].back()["components"][0]["fields"];
    auto shorten = [&](const char* field, std::size_t size) {
        while (fields[field].size() > size) fields[field].erase(fields[field].size() - 1);
    };
    shorten("Levels", 20);
    shorten("MistakesBars", 1);
    shorten("damagebars", 1);
    shorten("DamageStatsother", 2);
    shorten("ParkInstruction", 5);
    fields["whichTrafficOn"][30] = 12;
    MyGameManager& m = loadLevelScene(runtime, scene);
    EXPECT_TRUE(logged("scene check: Levels has 20 entries, needs 40"));
    EXPECT_TRUE(logged("scene check: whichTrafficOn[30] is group 12, but Traffics has 10 entries"));
    EXPECT_TRUE(logged("Levels[30] is outside the 20 entries"));
    EXPECT_TRUE(logged("Traffics[12] is outside the 10 entries"));
    EXPECT_TRUE(m.PlayerCar);  // the rest of the set-up ran

    m.MistakesBool = true;
    for (int i = 0; i < 7; ++i) m.Mistakes();
    EXPECT_TRUE(logged("MistakesBars[5] is outside the 1 entries"));
    EXPECT_EQ(runtime.log().count("ReviveCallerMistakes"), 2u);
    for (int i = 0; i < 3; ++i) m.Accident();
    EXPECT_TRUE(logged("damagebars[2] is outside the 1 entries"));
    EXPECT_TRUE(logged("ReviveCallerDamage"));
    m.Pause();
    EXPECT_TRUE(logged("DamageStatsother[2] is outside the 2 entries"));
    m.Resume();
    m.waitTime = 0.5f;
    m.startSequence(m.OFFRules(30));
    simulate(1.0);
    EXPECT_TRUE(logged("ParkInstruction[21] is outside the 5 entries"));
    EXPECT_FALSE(logged("does not reflect")) << "every field a log line names is found by its reflected name";
}

TEST_F(SceneCheck, DamagedSaveCannotWriteAStrayLevel) {
    keys::set(runtime.prefs(), keys::WhichLevel, 2147483647);
    MyGameManager& m = load();
    m.LevelValue = 3;  // as if the save changed under a running lesson
    m.Next();
    EXPECT_EQ(keys::get(runtime.prefs(), keys::WhichLevel), 2147483647);
    EXPECT_TRUE(logged("has no next level"));
}

}  // namespace
}  // namespace kerbside::testing
