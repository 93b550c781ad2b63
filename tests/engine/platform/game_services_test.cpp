/*
 * Exercises the game services of a headless runtime: which reports are taken, how scores are
 * ranked and progress is bounded, what the state file keeps and what the two screens list. Each
 * test makes reports to the runtime's one GameServices and reads back scores, progress, log lines
 * or row texts. A report counts only after a sign-in, real or pretended, so nearly every test
 * begins with one. The tests of the file hand the same path to the service of a further Engine,
 * which plays the next run of the game.
 */
#include "engine/platform/game_services.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/game_services_screen.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside {
namespace {

// The screens make their titles from these ids: the prefix goes, underscores become spaces and the
// first letter a capital, so this one is expected as "Driving points" and kLearner as "Road
// learner".
constexpr const char* kBoard = "leaderboard_driving_points";
constexpr const char* kLearner = "achievement_road_learner";

class GameServicesTest : public testing::HeadlessTest {
  protected:
    // The process id and the test's name keep test processes that run side by side out of each
    // other's files. The name of a parameterised test contains a slash, so its folder lies one
    // level deeper, and create_directories makes both levels.
    GameServicesTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("kerbside-game-services-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left by an ended process with the same id would otherwise hand this test its
        // old state file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~GameServicesTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path file() const { return folder / "game-services.json"; }
    // Reads the open screen's texts whose object name starts with "Row", which leaves out its
    // other labels. No open screen gives an empty list, the same as a screen without rows, so a
    // test that must tell them apart checks openScreen() itself.
    std::vector<std::string> rowTexts() {
        std::vector<std::string> rows;
        SceneObject* screen = services.openScreen();
        if (!screen) return rows;
        for (Text* text : screen->getComponentsInChildren<Text>())
            if (text->gameObject().name().starts_with("Row")) rows.push_back(text->text);
        return rows;
    }

    GameServices& services = runtime.service<GameServices>();
    std::filesystem::path folder;
};

TEST_F(GameServicesTest, ReportsCountOnlyWhileSignedIn) {
    EXPECT_FALSE(services.isSignedIn());
    // A report made while signed out is dropped with a log line, not kept until the sign-in; both
    // have to be made again below.
    services.reportScore(kBoard, 500);
    services.reportProgress(kLearner, 100.0);
    EXPECT_TRUE(services.scores(kBoard).empty());
    EXPECT_FALSE(services.unlocked(kLearner));
    EXPECT_TRUE(logged("not signed in"));

    services.pretendSignedIn(true);
    services.reportScore(kBoard, 500);
    services.reportProgress(kLearner, 100.0);
    EXPECT_EQ(services.scores(kBoard), std::vector<std::int64_t>{500});
    EXPECT_TRUE(services.unlocked(kLearner));
}

TEST_F(GameServicesTest, HeldReportsAreRefusedAndNothingReachesTheFile) {
    services.pretendSignedIn(true);
    ASSERT_TRUE(services.setStorageFile(file()));
    services.reportScore(kBoard, 100);
    // Taken after an accepted report, when the file surely exists; last_write_time throws for a
    // missing one.
    const auto before = std::filesystem::last_write_time(file());
    const auto size = std::filesystem::file_size(file());

    services.holdReports(true);
    services.reportScore(kBoard, 9000);
    services.reportProgress(kLearner, 100.0);
    EXPECT_EQ(services.scores(kBoard), std::vector<std::int64_t>{100});
    EXPECT_FALSE(services.unlocked(kLearner));
    EXPECT_TRUE(logged("reports are held"));
    EXPECT_EQ(std::filesystem::last_write_time(file()), before);
    // A rewrite within one tick of the file clock could leave the time unchanged, but a 9000 added
    // to the board would lengthen the file.
    EXPECT_EQ(std::filesystem::file_size(file()), size);

    // Holding leaves the sign-in alone: the same report passes after the release without signing
    // in again.
    services.holdReports(false);
    services.reportProgress(kLearner, 100.0);
    EXPECT_TRUE(services.unlocked(kLearner));
}

TEST_F(GameServicesTest, ALeaderboardKeepsTheBestScoresBestFirst) {
    services.pretendSignedIn(true);
    // With the two extremes below, fourteen scores go in and ten stay: 20, 10, 5 and the minimum
    // fall off the end. The mixed order shows that ranking doesn't depend on when a score arrives.
    for (std::int64_t score : {30, 10, 50, 20, 40, 60, 70, 80, 90, 100, 110, 5})
        services.reportScore(kBoard, score);
    // The extremes would overflow a comparison done by subtraction. The minimum must rank last and
    // drop out, the maximum first.
    services.reportScore(kBoard, std::numeric_limits<std::int64_t>::min());
    services.reportScore(kBoard, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(services.scores(kBoard), (std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::max(),
                                                                  110, 100, 90, 80, 70, 60, 50, 40, 30}));
}

TEST_F(GameServicesTest, ProgressNeverGoesBackAndStaysWithinAHundredPercent) {
    services.pretendSignedIn(true);
    struct Step {
        double reported;
        double kept;
    };
    // The steps build on one another: 40 is kept, 20 is lower and changes nothing, 250 is cut to
    // 100, and -5 can't take the 100 back.
    for (const Step step : {Step{40, 40}, Step{20, 40}, Step{250, 100}, Step{-5, 100}}) {
        services.reportProgress(kLearner, step.reported);
        EXPECT_EQ(services.progress(kLearner), step.kept) << step.reported;
    }
    // Neither value may reach the cutting to range: infinity would become 100 and unlock the
    // achievement. Both are refused, so progress stays at the 0 of an achievement without reports.
    services.reportProgress("achievement_safe_driver", std::nan(""));
    services.reportProgress("achievement_safe_driver", std::numeric_limits<double>::infinity());
    EXPECT_EQ(services.progress("achievement_safe_driver"), 0.0);
    EXPECT_TRUE(logged("progress of achievement_safe_driver refused: it is not a number"));
    services.reportScore("", 1);
    EXPECT_TRUE(logged("is empty or longer than"));
}

TEST_F(GameServicesTest, StateIsKeptOnDiskAcrossRuns) {
    // A real sign-in, because a pretended one is not written to the file and the next run would
    // start signed out.
    services.signIn();
    services.reportScore(kBoard, 1250);
    services.reportProgress(kLearner, 100.0);
    {
        // The file holds everything this run reported before it was given, too.
        ASSERT_TRUE(services.setStorageFile(file()));
        Engine nextEngine;
        Runtime& next = nextEngine.runtime();
        GameServices& later = next.service<GameServices>();
        ASSERT_TRUE(later.setStorageFile(file()));
        EXPECT_TRUE(later.isSignedIn());
        EXPECT_EQ(later.scores(kBoard), std::vector<std::int64_t>{1250});
        EXPECT_TRUE(later.unlocked(kLearner));
        // Signing out is saved at once but removes no scores, which the third run checks.
        later.signOut();
    }
    Engine thirdEngine;
    Runtime& third = thirdEngine.runtime();
    ASSERT_TRUE(third.service<GameServices>().setStorageFile(file()));
    EXPECT_FALSE(third.service<GameServices>().isSignedIn());
    EXPECT_EQ(third.service<GameServices>().scores(kBoard), std::vector<std::int64_t>{1250});
}

TEST_F(GameServicesTest, PretendingASignInIsNotSaved) {
    // The file is set before pretending, so a save set off by the pretended sign-in would show in
    // the next run.
    ASSERT_TRUE(services.setStorageFile(file()));
    services.pretendSignedIn(true);
    Engine nextEngine;
    Runtime& next = nextEngine.runtime();
    ASSERT_TRUE(next.service<GameServices>().setStorageFile(file()));
    EXPECT_FALSE(next.service<GameServices>().isSignedIn());
}

// Runs the fixture once for each damaged text, in a folder of its own.
class DamagedGameServicesFile : public GameServicesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedGameServicesFile, IsMovedAsideNamedAndAFreshOneStarts) {
    { std::ofstream(file()) << GetParam(); }
    // A damaged file is no failure to the caller: it is renamed with a ".damaged-" suffix, and the
    // service goes on with empty state.
    ASSERT_TRUE(services.setStorageFile(file()));
    EXPECT_TRUE(logged(file().string() + " is damaged"));
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("game-services.json.damaged-")) ++setAside;
    EXPECT_EQ(setAside, 1);
    services.pretendSignedIn(true);
    services.reportScore(kBoard, 7);
    // Reading the 7 back in another Engine proves that the new file is whole, not just that the
    // score is in memory.
    Engine nextEngine;
    Runtime& next = nextEngine.runtime();
    ASSERT_TRUE(next.service<GameServices>().setStorageFile(file()));
    EXPECT_EQ(next.service<GameServices>().scores(kBoard), std::vector<std::int64_t>{7});
}

// In order: JSON cut off in the middle, an array where an object belongs, a string for a flag, a
// fractional score, a score of 2^64 - 1 that doesn't fit a signed 64-bit integer, and a string for
// progress. One bad value condemns the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedGameServicesFile,
    ::testing::Values(
        "{\"format\": \"kerbside-game-services/1\", ", R"([1, 2, 3])",
        R"({"format": "kerbside-game-services/1", "signedIn": "yes"})",
        R"({"format": "kerbside-game-services/1", "leaderboards": {"b": [1.5]}})",
        R"({"format": "kerbside-game-services/1", "leaderboards": {"b": [18446744073709551615]}})",
        R"({"format": "kerbside-game-services/1", "achievements": {"a": "100"}})"),
    kerbside::testing::caseName);

TEST_F(GameServicesTest, TheLeaderboardScreenListsTheScoresAndClosesFromItsButton) {
    services.pretendSignedIn(true);
    services.reportScore(kBoard, 300);
    // The better score is reported second, so the rows are in order only if they are ranked.
    services.reportScore(kBoard, 900);
    services.showLeaderboard();
    ASSERT_NE(services.openScreen(), nullptr);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Driving points", "  1.  900", "  2.  300"}));

    SceneObject* close = scene.findPath("GameServicesScreen/Panel/Close");
    ASSERT_NE(close, nullptr);
    close->getComponent<Button>()->press();
    // The button's effect is checked after a frame, both in the service and in the scene, so a
    // closed screen may not linger as an object.
    frames(1);
    EXPECT_EQ(services.openScreen(), nullptr);
    EXPECT_EQ(scene.find(GameServices::kScreenName), nullptr);
}

TEST_F(GameServicesTest, TheAchievementsScreenShowsProgressAndReplacesAnOpenScreen) {
    services.showLeaderboard();
    services.pretendSignedIn(true);
    services.reportProgress(kLearner, 100.0);
    // The row cuts the fraction off: 42.7 shows as 42%, where rounding would give 43%.
    services.reportProgress("achievement_safe_driver", 42.7);
    services.showAchievements();
    frames(1);
    // The leaderboard opened above must be gone after one frame, leaving a single screen
    // component.
    EXPECT_EQ(scene.findObjectsOfType<GameServicesScreen>().size(), 1u);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Road learner  unlocked", "Safe driver  42%"}));
}

TEST_F(GameServicesTest, EmptyScreensSaySoAndTellWhenSignedOut) {
    services.showAchievements();
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Not signed in", "No achievements yet"}));
    services.showLeaderboard();
    // No frame runs between the two calls, so openScreen() must already give the new screen here.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Not signed in", "No scores yet"}));
}

}  // namespace
}  // namespace kerbside
