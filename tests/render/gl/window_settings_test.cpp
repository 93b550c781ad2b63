// The window's own settings file: defaults, a round trip, and damaged files named.

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/window/window_settings.h"

namespace kerbside::testing {
namespace {

// Saves and loads window settings in a temporary directory of the test's own. The first test goes
// from no file to a saved one and back; the parameterised one writes a damaged text, then checks
// both the settings that were still read and the problem reported. SetUp leaves the directory
// absent, so whatever needs it must create it.
class WindowSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side apart. A parameterised
        // test's name holds a slash, as in "/0", which makes this a nested path; write() therefore
        // creates all the directories above the file.
        dir = std::filesystem::temp_directory_path() /
              ("kerbside-window-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& text) {
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is loaded.
        std::ofstream(dir / WindowSettings::kFileName) << text;
    }
    std::filesystem::path dir;
};

TEST_F(WindowSettingsTest, NoFileMeansTheDefaultWindowAndASavedOneComesBack) {
    std::string problem;
    EXPECT_EQ(loadWindowSettings(dir, problem), WindowSettings{});
    EXPECT_EQ(problem, "");
    const WindowSettings saved{1600, 900, true};
    std::string error;
    ASSERT_TRUE(saveWindowSettings(dir, saved, error)) << error;
    EXPECT_EQ(loadWindowSettings(dir, problem), saved);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "window.json.new"));
}

struct Damaged {
    const char* text;
    const char* problem;
    // What loading must still return; {} stands for the default settings.
    WindowSettings read;
};

class DamagedWindowSettingsTest : public WindowSettingsTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedWindowSettingsTest, AreNamedAndTheRestIsKept) {
    write(GetParam().text);
    std::string problem;
    EXPECT_EQ(loadWindowSettings(dir, problem), GetParam().read);
    EXPECT_THAT(problem, ::testing::HasSubstr((dir / "window.json").string()));
    EXPECT_THAT(problem, ::testing::HasSubstr(GetParam().problem));
}

// A bad field falls back alone: width 20 becomes 1280 while height 900 stays, and height 1e9
// becomes 720 while width 1600 stays. Text that is no object gives all defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWindowSettingsTest,
    ::testing::Values(
        Damaged{"{\"width\": 1600", "not a JSON object", {}}, Damaged{"[1, 2]", "not a JSON object", {}},
        Damaged{"{\"width\": 20, \"height\": 900}", "\"width\" must be a whole number", {1280, 900, false}},
        Damaged{"{\"width\": 1600, \"height\": 1e9}", "\"height\" must be", {1600, 720, false}},
        Damaged{"{\"fullscreen\": \"yes\"}", "\"fullscreen\" must be true or false", {}}));

}  // namespace
}  // namespace kerbside::testing
