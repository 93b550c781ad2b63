// Best fit: the largest size that fits, counted in characters in any script.

#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

struct FitCase {
    const char* name;
    const char* text;
    Vec2 box;
    int minSize, maxSize;
    int expected;
};

class BestFitTest : public ::testing::TestWithParam<FitCase> {};

// With the default metrics a character is 0.55 x size wide and a line 1.2 x size high:
// at size 20 a character is 11 units and a line 24.
TEST_P(BestFitTest, PicksTheLargestSizeThatFits) {
    const FitCase& c = GetParam();
    EXPECT_EQ(bestFitFontSize(c.text, c.box, c.minSize, c.maxSize), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestFitTest,
    ::testing::Values(
        // Ten characters on one 110-unit line: size 20 exactly, 21 is too wide.
        FitCase{"ExactWidth", "abcdefghij", {110, 24}, 5, 40, 20},
        FitCase{"RoomToSpareUsesMax", "abc", {1000, 1000}, 5, 40, 40},
        FitCase{"NothingFitsUsesMin", "a very long sentence", {10, 10}, 9, 40, 9},
        FitCase{"EmptyTextUsesMax", "", {0, 0}, 9, 40, 40},
        FitCase{"MinAboveMaxWins", "abc", {1000, 1000}, 15, 14, 15},
        // Two words wrap onto two lines: "abcde fghij" at size 20 needs 5 per line and 48 high.
        FitCase{"WrapsAtSpaces", "abcde fghij", {55, 48}, 5, 40, 20},
        // Six Cyrillic letters are twelve bytes: sized as six characters.
        FitCase{"CyrillicCountsCharacters", "Привет", {66, 24}, 5, 40, 20},
        // Three CJK characters are nine bytes; they wrap between characters.
        FitCase{"CjkCountsCharacters", "駐車場", {33, 24}, 5, 40, 20},
        FitCase{"CjkWrapsWithoutSpaces", "駐車場駐車場", {33, 48}, 5, 40, 20},
        FitCase{"NewlinesStartLines", "ab\ncd", {22, 48}, 5, 40, 20},
        FitCase{"HugeRangeStaysInRange", "x", {1e30f, 1e30f}, 1, 2147483647, 2147483647}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TextFitTest, DamagedUtf8CountsEachBadByteAsOneCharacter) {
    EXPECT_EQ(utf8::length("\xff\xfe"
                           "ab"),
              4u);
    EXPECT_EQ(utf8::length("\xd0"), 1u) << "a sequence cut short";
    EXPECT_EQ(utf8::truncate("Привет", 2), "Пр");
    EXPECT_EQ(utf8::truncate("ab", 10), "ab");
}

class TextWidgetTest : public UiTest {};

TEST_F(TextWidgetTest, BestFitUsesTheWidgetsRectInCanvasUnits) {
    Text& label = widget("Description", {0, 0, 110, 24}).addComponent<Text>();
    label.text = "abcdefghij";
    label.fontSize = 30;
    label.minSize = 9;
    label.maxSize = 30;
    EXPECT_EQ(label.fontSizeUsed(), 30) << "best fit off";
    label.bestFit = true;
    EXPECT_EQ(label.fontSizeUsed(), 20);
    runtime.service<UiScreen>().setSize({2560, 1440});
    EXPECT_EQ(label.fontSizeUsed(), 20) << "a bigger screen scales the canvas, not the layout";
}

}  // namespace
}  // namespace kerbside::testing
