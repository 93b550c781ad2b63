// Text with the fonts installed on this machine (fonts-noto-core, fonts-noto-cjk,
// fonts-dejavu-core): finding them, line breaks, shaping, best fit, quads and the atlas.

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/text/text.h"
#include "engine/ui/utf8.h"

namespace kerbside::text {
namespace {

// One engine serves the whole suite, so its caches and atlas carry over from test to test. Tests
// that count glyphs or pages therefore build an engine of their own, and the one that counts
// shapings compares against a saved number.
class TextEngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, so the log outlives this function along with the shared engine.
        static Log log;
        engine_ = std::make_unique<TextEngine>(FontSet::discover(log));
    }
    static void TearDownTestSuite() { engine_.reset(); }
    TextEngine& engine() { return *engine_; }

    // At size 100 one unit is a hundredth of an em, which makes the tolerances below easy to read.
    // The huge box keeps the text from wrapping.
    double width(const char* s, const char* language = "en") {
        return engine().measure(s, 100, language, {1e6f, 1e6f}).extent.x;
    }
    static inline std::unique_ptr<TextEngine> engine_;
};

TEST_F(TextEngineTest, FindsEveryRoleAndTheChineseAndJapaneseFacesOfOneCollection) {
    // ASSERT rather than EXPECT, because the lines after the loop dereference two of these fonts.
    for (int r = 0; r < kFontRoleCount; ++r)
        ASSERT_TRUE(engine().fonts().font(static_cast<FontRole>(r)))
            << fontRoleName(static_cast<FontRole>(r));
    const FontFile& sc = engine().fonts().font(FontRole::Chinese)->file();
    const FontFile& jp = engine().fonts().font(FontRole::Japanese)->file();
    // The index picks a face within a font file, so equal indexes would mean both roles got the
    // same face of the collection.
    EXPECT_NE(sc.index, jp.index) << sc.path;
    EXPECT_FALSE(FontSet::findFamily("No Such Family Kerbside"))
        << "a substitute must not pass for the family";
}

TEST_F(TextEngineTest, AFontFileThatCannotBeReadIsAnErrorNamingIt) {
    Log log;
    // Only the first role gets a path; the others stay default-constructed, so no font can load
    // and the set must be empty.
    std::array<FontFile, kFontRoleCount> files;
    files[0] = {"/nonexistent/Kerbside.ttf", 0};
    const FontSet set = FontSet::fromFiles(files, log);
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(log.contains("/nonexistent/Kerbside.ttf"));
}

struct BreakCase {
    const char* name;
    // char8_t literals are UTF-8 whatever character set the compiler uses for plain strings.
    const char8_t* text;
    const char* expected;  // one mark per character: '.' none, '|' allowed, '!' mandatory
};

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

// Each mark tells whether a line may end just before that character. In "ab  cd" the fifth mark is
// '|', so the break comes before c, after both spaces; in "ab\ncd" the '!' stands at c, not at the
// newline.
TEST_P(LineBreakTest, EndsLinesWhereTheScriptAllows) {
    const BreakCase& c = GetParam();
    const std::string bytes(reinterpret_cast<const char*>(c.text));
    std::string marks;
    // Decoding first gives one mark per character rather than per byte; an ideograph takes three
    // bytes but one mark.
    for (Break b : lineBreaks(utf8::decode(bytes)))
        marks += b == Break::None ? '.' : b == Break::Allowed ? '|' : '!';
    EXPECT_EQ(marks, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(BreakCase{"AfterSpaces", u8"ab  cd", "....|."},
                      BreakCase{"BetweenIdeographs", u8"前方停车", ".|||"},
                      BreakCase{"NotBeforeClosingPunctuation", u8"停车。前方", ".|.||"},
                      BreakCase{"NotAfterOpeningQuote", u8"「止まれ」です", "..||.||"},
                      BreakCase{"SmallKanaAndLongVowelStayWithTheirSyllable", u8"チェック", "...|"},
                      BreakCase{"BetweenIdeographAndLatin", u8"速度km/h", ".||..."},
                      BreakCase{"AfterAHyphenInsideAWord", u8"Sicher-heit", ".......|..."},
                      BreakCase{"ALoneHyphenIsAWord", u8"a - b", "..|.|"},
                      BreakCase{"NewlineIsMandatory", u8"ab\ncd", "...!."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextEngineTest, ShapingKernsPairsAndCjkAdvancesAWholeEm) {
    // The 1 asks for kerning of more than a hundredth of an em, so rounding alone cannot pass.
    EXPECT_LT(width("AV"), width("A") + width("V") - 1) << "the pair is kerned";
    EXPECT_NEAR(width("停车", "zh"), 200, 1) << "ideographs are one em wide";
    // Arabic letters join: the pair takes its initial and final forms, not two isolated ones.
    EXPECT_GT(std::abs(width("قف", "ar") - (width("ق", "ar") + width("ف", "ar"))), 1);
}

TEST_F(TextEngineTest, TextOfMixedScriptsFindsAFontForEveryCharacter) {
    for (const char* s : {"Speed 速度 Скорость ↑", "Vitesse limitée à 50 km/h", "止まれ「一時停止」", "قف"})
        EXPECT_TRUE(engine().missingGlyphs(s, "").empty()) << s;
    // The literal is split because a hex escape takes every hex digit that follows: \x80b would
    // swallow the letter b.
    const auto missing = engine().missingGlyphs(
        "a\xee\x80\x80"
        "b\xee\x80\x80",
        "en");  // U+E000 twice
    // The character occurs twice but is reported once.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], U'\xE000');
}

TEST_F(TextEngineTest, JapaneseAndChineseDrawSharedIdeographsFromTheirOwnFaces) {
    // A new engine starts with an empty atlas, so the counts below are exact. If glyphs were told
    // apart by character alone, the second layout would add none and the count would stay at 1.
    TextEngine local(FontSet::discover(*std::make_unique<Log>()));
    TextStyle style;
    style.fontSize = 30;
    style.language = "ja";
    local.layout("直", style, {0, 0, 100, 100});
    EXPECT_EQ(local.atlas().glyphCount(), 1u);
    style.language = "zh";
    local.layout("直", style, {0, 0, 100, 100});
    EXPECT_EQ(local.atlas().glyphCount(), 2u) << "the Chinese form is another glyph";
}

TEST_F(TextEngineTest, BestFitPicksTheLargestSizeThatFitsAndSaysWhenNoneDoes) {
    TextStyle style;
    style.bestFit = true;
    style.minSize = 10;
    style.maxSize = 60;
    const char* sentence = "Fahren Sie langsam und halten Sie vor der Haltelinie an";
    const Vec2 box{300, 120};
    const int size = engine().sizeFor(sentence, style, box);
    // Strictly between the limits, so the result comes from the search and not from clamping to
    // either end.
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 60);
    EXPECT_TRUE(engine().measure(sentence, size, "de", box).fits);
    // This and the line above define the largest size: it fits, and one more does not.
    EXPECT_FALSE(engine().measure(sentence, size + 1, "de", box).fits);

    // A word too long for the box even at the smallest size is cut, and reported.
    const TextLayout cut = engine().layout("Geschwindigkeitsbegrenzung", style, {0, 0, 60, 200});
    EXPECT_EQ(cut.sizeUsed, 10);
    EXPECT_FALSE(cut.fits);
    EXPECT_GT(cut.lineCount, 1);
    // Chinese wraps between ideographs without a cut.
    const TextMeasure zh = engine().measure("请在停车线前完全停下", 20, "zh", {80, 200});
    EXPECT_TRUE(zh.fits);
    // Ten ideographs of 20 units in a width of 80 go four to a line: 4 + 4 + 2, three lines.
    EXPECT_EQ(zh.lineCount, 3);
}

struct AlignCase {
    HAlign h;
    VAlign v;
};

// Measures the ink's bounding box over all quads and compares its distance to each side of the
// box. The y axis points up, so position.y is a quad's lower edge and top alignment means little
// space in `over`.
TEST_F(TextEngineTest, QuadsSitInsideTheBoxWhereTheAlignmentPutsThem) {
    const Rect box{100, 50, 400, 200};
    for (const AlignCase c : {AlignCase{HAlign::Left, VAlign::Top}, AlignCase{HAlign::Center, VAlign::Middle},
                              AlignCase{HAlign::Right, VAlign::Bottom}}) {
        TextStyle style;
        style.fontSize = 32;
        style.horizontal = c.h;
        style.vertical = c.v;
        style.color = {1, 0, 0, 1};
        const TextLayout l = engine().layout("Stop line ahead", style, box);
        // 4 + 4 + 5 letters.
        ASSERT_EQ(l.quads.size(), 13u) << "one quad a letter, none for spaces";
        // Starting values lie far outside the box, so the first quad replaces them all.
        float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const GlyphQuad& q : l.quads) {
            lo = std::min(lo, q.position.x);
            hi = std::max(hi, q.position.x + q.position.width);
            bottom = std::min(bottom, q.position.y);
            top = std::max(top, q.position.y + q.position.height);
            EXPECT_EQ(q.color, style.color);
            EXPECT_GE(q.uv.x, 0);
            EXPECT_LE(q.uv.x + q.uv.width, 1);
        }
        // Two units of slack at the sides, as a glyph's ink may reach slightly past its advance.
        EXPECT_GE(lo, box.x - 2);
        EXPECT_LE(hi, box.x + box.width + 2);
        EXPECT_GE(bottom, box.y);
        EXPECT_LE(top, box.y + box.height);
        const float left = lo - box.x, right = box.x + box.width - hi;
        const float under = bottom - box.y, over = box.y + box.height - top;
        if (c.h == HAlign::Left) EXPECT_LT(left, 4);
        if (c.h == HAlign::Center) EXPECT_NEAR(left, right, 4);
        if (c.h == HAlign::Right) EXPECT_LT(right, 4);
        // Looser than the horizontal limits, since ink seldom fills the full height of a line.
        if (c.v == VAlign::Top) EXPECT_LT(over, 12);
        if (c.v == VAlign::Middle) EXPECT_NEAR(under, over, 12);
        if (c.v == VAlign::Bottom) EXPECT_LT(under, 14);
    }
}

TEST_F(TextEngineTest, AFullAtlasPageOpensAnotherAndKeepsWhatItHolds) {
    // Pages of 64 by 64 pixels cannot hold the 24 letters from C to Z at size 24 beside A and B,
    // which forces a second page.
    TextEngine small(FontSet::discover(*std::make_unique<Log>()), 64);
    TextStyle style;
    style.fontSize = 24;
    const TextLayout first = small.layout("AB", style, {0, 0, 100, 100});
    ASSERT_EQ(first.quads.size(), 2u);
    const auto firstVersion = small.atlas().pages()[0].version;
    small.layout("CDEFGHIJKLMNOPQRSTUVWXYZ", style, {0, 0, 1000, 100});
    EXPECT_GT(small.atlas().pages().size(), 1u);
    const TextLayout again = small.layout("AB", style, {0, 0, 100, 100});
    // Quads already handed out keep their uv, so moving a packed glyph would make them show the
    // wrong pixels.
    EXPECT_EQ(again.quads[0].uv, first.quads[0].uv) << "a packed glyph never moves";
    EXPECT_EQ(again.quads[0].page, 0);
    // Allows an equal or higher version; it may not fall back.
    EXPECT_GT(small.atlas().pages()[0].version, firstVersion - 1);
    for (const AtlasPage& p : small.atlas().pages()) {
        EXPECT_EQ(p.texture.width, 64);
        EXPECT_EQ(p.texture.rgba.size(), 64u * 64u * 4u);
    }
}

TEST_F(TextEngineTest, ALanguageSwitchBackShapesNothingAgain) {
    TextStyle style;
    style.bestFit = true;
    style.language = "fr";
    engine().layout("Cédez le passage", style, {0, 0, 200, 40});
    // Read after the first layout, which may itself shape the text; from here on only a new key
    // may add a miss.
    const auto misses = engine().shapeMisses();
    for (int size : {10, 20, 30}) engine().measure("Cédez le passage", size, "fr", {200, 40});
    engine().layout("Cédez le passage", style, {0, 0, 300, 60});
    EXPECT_EQ(engine().shapeMisses(), misses) << "sizes and boxes reuse one shaping";
    engine().measure("Cédez le passage", 20, "es", {200, 40});
    // Exactly one more holds only while no other test of this fixture shapes this text as "es",
    // because the engine is shared.
    EXPECT_EQ(engine().shapeMisses(), misses + 1) << "the language is part of the key";
}

TEST_F(TextEngineTest, DamagedTextAndEmptyOrAbsurdBoxesNeverFail) {
    TextStyle style;
    style.bestFit = true;
    style.minSize = -5;
    // The largest 32-bit int: a size search that computed one more than this, or added its two
    // bounds, would overflow.
    style.maxSize = 2147483647;
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The minimum of -5 is raised to 1, the
    // size reported when nothing fits.
    const TextLayout bad = engine().layout("\xff\xfe ok", style, {0, 0, 0, 0});
    EXPECT_FALSE(bad.fits);
    EXPECT_TRUE(bad.quads.empty());
    EXPECT_EQ(bad.sizeUsed, 1);
    const TextLayout huge = engine().layout("x", style, {0, 0, 1e30f, 1e30f});
    EXPECT_TRUE(huge.fits);
    EXPECT_EQ(huge.sizeUsed, 2147483647);
    const TextLayout empty = engine().layout("", style, {0, 0, 0, 0});
    // No text fits even a box without area, unlike the damaged text above.
    EXPECT_TRUE(empty.fits);
    // Every ordered comparison with NaN is false, so a width check can go either way; the result
    // must still be no quads.
    EXPECT_TRUE(engine().layout("ab", {}, {0, 0, NAN, 10}).quads.empty());
}

}  // namespace
}  // namespace kerbside::text
