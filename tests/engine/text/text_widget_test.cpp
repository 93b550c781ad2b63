// A Text widget with the runtime's text engine: best fit measures with the fonts when
// there are fonts, and keeps the headless estimate, saying so once, when there are none.

#include <functional>

#include "engine/text/text_system.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fixture.h"

namespace kerbside::testing {
namespace {

class TextWithFontsTest : public UiTest {
  protected:
    // The size range of 9 to 40 is what the tests below expect to find in the style. The reference
    // is to a component owned by the widget, so the caller must not outlive it.
    Text& label(const char* words, const Rect& at) {
        Text& t = widget("Description", at).addComponent<Text>();
        t.text = words;
        t.fontSize = 40;
        t.bestFit = true;
        t.minSize = 9;
        t.maxSize = 40;
        return t;
    }
};

TEST_F(TextWithFontsTest, BestFitMeasuresWithTheFontsOnceTheEngineRuns) {
    // Narrow letters: the estimate's average width is too wide for them.
    Text& t = label("illicit little lilies", {0, 0, 220, 60});
    // Has to come before the text system is requested: until then best fit can only estimate, and
    // afterwards the same call measures with the fonts.
    const int estimated = t.fontSizeUsed();
    TextSystem& system = runtime.service<TextSystem>();
    ASSERT_TRUE(system.engine());
    const int measured = t.fontSizeUsed();
    EXPECT_GT(measured, estimated);
    EXPECT_TRUE(system.engine()->measure(t.text, measured, "", {220, 60}).fits);

    const auto laidOut = layoutText(t, *system.engine(), system.language());
    ASSERT_TRUE(laidOut);
    EXPECT_EQ(laidOut->sizeUsed, measured);
    EXPECT_TRUE(laidOut->fits);
    // 7 + 6 + 6 letters; the two spaces get no quad.
    EXPECT_EQ(laidOut->quads.size(), 19u);
}

TEST_F(TextWithFontsTest, TheWidgetsSettingsBecomeItsTextStyle) {
    Text& t = label("OK", {0, 0, 100, 40});
    t.color = {0.2f, 0.4f, 0.6f, 1};
    struct Case {
        TextAlignment alignment;
        text::HAlign h;
        text::VAlign v;
    };
    // The last row casts a bare 42 to the enum: textStyle must still return a definite pair, right
    // and bottom.
    for (const Case c : {Case{TextAlignment::UpperLeft, text::HAlign::Left, text::VAlign::Top},
                         Case{TextAlignment::MiddleRight, text::HAlign::Right, text::VAlign::Middle},
                         Case{TextAlignment::LowerCenter, text::HAlign::Center, text::VAlign::Bottom},
                         Case{static_cast<TextAlignment>(42), text::HAlign::Right, text::VAlign::Bottom}}) {
        t.alignment = c.alignment;
        const text::TextStyle style = textStyle(t, "de");
        EXPECT_EQ(style.horizontal, c.h) << static_cast<int>(c.alignment);
        EXPECT_EQ(style.vertical, c.v) << static_cast<int>(c.alignment);
        EXPECT_EQ(style.minSize, 9);
        EXPECT_EQ(style.maxSize, 40);
        EXPECT_TRUE(style.bestFit);
        EXPECT_EQ(style.color, t.color);
        EXPECT_EQ(style.language, "de");
    }
}

// The renderer asks for every label's layout each frame: a still label is laid out once,
// and a change to anything the layout depends on lays it out again.
TEST_F(TextWithFontsTest, AKeptLayoutIsRemadeOnlyWhenWhatItDependsOnChanges) {
    Text& t = label("Sound on", {0, 0, 200, 50});
    TextSystem& system = runtime.service<TextSystem>();
    ASSERT_TRUE(system.engine());
    text::TextEngine& engine = *system.engine();
    // Adds hits and misses because a repeated layout may find its shaping cached; misses alone
    // would not show that it ran.
    const auto requests = [&] { return engine.shapeHits() + engine.shapeMisses(); };
    const Rect box{0, 0, 200, 50};
    const text::TextLayout first = cachedLayout(t, engine, "en", box, 1);
    const auto before = requests();
    EXPECT_EQ(cachedLayout(t, engine, "en", box, 1).quads.size(), first.quads.size());
    EXPECT_EQ(requests(), before) << "a still label is not laid out again";

    // The defaults match the box, language and scale of the first calls, so a row states only what
    // differs.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string language = "en";
        Rect box{0, 0, 200, 50};
        float scale = 1;
    };
    // Order matters: each row from "language" on repeats the arguments of the row before and
    // alters one. "rect place" keeps the size 120 by 50 and only moves it to 30, 10. Changes to
    // the widget also stay in force for later rows.
    const Case cases[] = {
        {"text", [&] { t.text = "Sound off"; }},
        {"colour",
         [&] {
             t.color = {1, 0, 0, 1};
         }},
        {"best fit", [&] { t.maxSize = 20; }},
        {"alignment", [&] { t.alignment = TextAlignment::LowerRight; }},
        {"language", [] {}, "ja"},
        {"rect size", [] {}, "ja", {0, 0, 120, 50}},
        {"rect place", [] {}, "ja", {30, 10, 120, 50}},
        {"pixel scale", [] {}, "ja", {30, 10, 120, 50}, 2},
    };
    const Case* last = nullptr;
    for (const Case& c : cases) {
        const Case& was = last ? *last : c;
        // Fills the kept layout with the previous row's arguments, so that only this row's change
        // separates it from the next call. The first row has no predecessor and uses its own
        // arguments, with change() making the difference.
        cachedLayout(t, engine, was.language, was.box, was.scale);
        last = &c;
        c.change();
        // Counted after the filling call, whose own requests must not pass for a remake.
        const auto at = requests();
        const text::TextLayout& now = cachedLayout(t, engine, c.language, c.box, c.scale);
        EXPECT_GT(requests(), at) << c.what;
        // Laid out directly by the engine, to prove the remade layout is right and not just new.
        // It comes after the count check because it makes requests too.
        const text::TextLayout fresh = engine.layout(t.text, textStyle(t, c.language), c.box, c.scale);
        ASSERT_EQ(now.quads.size(), fresh.quads.size()) << c.what;
        for (std::size_t i = 0; i < now.quads.size(); ++i) {
            EXPECT_EQ(now.quads[i].position, fresh.quads[i].position) << c.what;
            EXPECT_EQ(now.quads[i].color, fresh.quads[i].color) << c.what;
        }
        EXPECT_EQ(now.sizeUsed, fresh.sizeUsed) << c.what;
    }
}

TEST_F(TextWithFontsTest, WithoutFontsTheEstimateStaysAndTheLogSaysSoOnce) {
    Text& t = label("abcdefghij", {0, 0, 110, 24});
    const int estimated = t.fontSizeUsed();
    TextSystem& system = runtime.service<TextSystem>();
    system.useFonts(FontSet{});
    // The second call repeats the situation, so a message logged per call would be counted twice.
    system.useFonts(FontSet{});
    EXPECT_FALSE(system.engine());
    // With no engine the size falls back to the same estimate as before the text system was
    // requested.
    EXPECT_EQ(t.fontSizeUsed(), estimated);
    EXPECT_EQ(runtime.log().count("no font found"), 1u);
}

}  // namespace
}  // namespace kerbside::testing
