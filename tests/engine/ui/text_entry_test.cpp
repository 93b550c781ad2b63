// Typing into an input field: the edit rules on the field's text, and the one field
// being edited, which clicks start and end and the keys belong to.

#include "engine/ui/text_entry.h"

#include "engine/input/device_input.h"
#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Types into one input field, either directly on InputField for the editing rules or through
// TextEntry, which tracks the one field being edited. A click on the field starts an edit; text
// then arrives by type() and compose(), and keys by DeviceInput. Ending it calls onEndEdit, which
// the fixture binds to Say, so the journal shows the final text and how often it was announced.
// The fixture also records when the platform's text input is started, with its rect, and when it
// is stopped.
class TextEntryTest : public UiTest {
  protected:
    // The field covers x 100 to 400 and y 100 to 160, so the clicks at (200, 130) land on it. It
    // needs the Image to be found by the pointer.
    TextEntryTest() : field(widget("Name", {100, 100, 300, 60}).addComponent<InputField>()) {
        field.gameObject().addComponent<Image>();
        // Say has no argument of its own and so receives the field's text.
        field.onEndEdit = {call("Say")};
        // Stands in for the platform's text input; the counts show that starts and stops come in
        // pairs.
        entry().setPlatform(
            {.start = [this](const Rect& at) { platform.push_back(at); }, .stop = [this] { ++stops; }});
    }
    TextEntry& entry() { return runtime.service<TextEntry>(); }
    DeviceInput& keys() { return runtime.service<DeviceInput>(); }
    // Down and up in one go, with no frame between, so a key must take effect when it is reported
    // and not when it is next polled.
    void press(Key key) {
        keys().setKey(key, true);
        keys().setKey(key, false);
    }

    InputField& field;
    std::vector<Rect> platform;  // where each edit started the platform's text input
    int stops = 0;
};

// Each case types its pieces in turn; "\b" is a Backspace.
struct EditCase {
    const char* name;
    // Counted in characters, with 0 for no limit.
    int limit;
    const char* start;
    std::vector<std::string> pieces;
    const char* expected;
};

TEST_F(TextEntryTest, EditRules) {
    // The limit counts characters and not bytes: three kanji take nine bytes in UTF-8 and still
    // fit a limit of 3. When a piece fits only in part, its beginning is kept: "ab" leaves room
    // for two under a limit of 4, so 日本語 adds 日本. Damaged bytes and control characters vanish
    // without taking the good text around them along.
    const EditCase cases[] = {
        {"limit in characters, CJK", 3, "", {"駐車場です"}, "駐車場"},
        {"limit in characters, emoji", 2, "", {"🚗🚦🚸"}, "🚗🚦"},
        {"limit across pieces", 4, "", {"ab", "日本語"}, "ab日本"},
        {"a full field takes nothing", 3, "Kai", {"x"}, "Kai"},
        {"no limit", 0, "", {"a long name with spaces"}, "a long name with spaces"},
        {"invalid bytes dropped", 0, "", {"a\xff(b\xe3\x81", "\xc0\xaf", "\xed\xa0\x80", "c"}, "a(bc"},
        {"a real replacement character is typed", 0, "", {"\xef\xbf\xbd"}, "\xef\xbf\xbd"},
        {"control characters dropped", 0, "", {"a\tb\nc\x1b\x7f\xc2\x85\r d"}, "abc d"},
        {"backspace over CJK and emoji", 0, "Kaiかい🚗", {"\b", "\b"}, "Kaiか"},
        {"backspace over a damaged byte", 0, "ab\xff", {"\b"}, "ab"},
        {"backspace on nothing", 0, "", {"\b", "\b", "x"}, "x"},
    };
    for (const EditCase& c : cases) {
        // Lifted before the start text is set, so that neither the limit of the case before nor
        // this one's can affect it.
        field.characterLimit = 0;
        field.setText(c.start);
        field.characterLimit = c.limit;
        for (const std::string& piece : c.pieces) {
            if (piece == "\b")
                field.backspace();
            else
                field.type(piece);
        }
        EXPECT_EQ(field.text(), c.expected) << c.name;
    }
    // The file's text over the limit: "abcdef" under a limit of 3 loses its last kept one.
    field.characterLimit = 0;
    field.setText("abcdef");
    field.characterLimit = 3;
    // The text is cut to the limit first and then loses a character: "abcdef" to "abc" to "ab".
    // Removing only the hidden "f" would look to the player as if the key did nothing.
    field.backspace();
    EXPECT_EQ(field.text(), "ab");
}

TEST_F(TextEntryTest, ACompositionIsShownAfterTheTextAndNeverCommitted) {
    field.characterLimit = 4;
    events().click({200, 130});
    entry().type("Ka");
    // An unfinished composition is kept apart from the text, so text() still gives "Ka" and only
    // shownText() includes it.
    entry().compose("かい");
    EXPECT_EQ(field.text(), "Ka");
    EXPECT_EQ(field.shownText(), "Kaかい");
    // "Ka" leaves room for two characters under the limit of 4, so the third one composed is not
    // shown.
    entry().compose("かいと");
    EXPECT_EQ(field.shownText(), "Kaかい") << "shown only as far as the limit";
    entry().type("海");
    EXPECT_EQ(field.shownText(), "Ka海") << "the commit replaces the composition";
    // Left open on purpose, to see what end() does with it: it is thrown away, and onEndEdit gets
    // the committed text alone.
    entry().compose("か");
    entry().end();
    EXPECT_THAT(journal(), ElementsAre("Say Ka海")) << "an edit ended while composing drops it";
    EXPECT_EQ(field.shownText(), "Ka海");
}

TEST_F(TextEntryTest, AClickStartsTheEditAndEveryWayOfEndingItRunsOnEndEditOnce) {
    Button& ok = button("Ok", {500, 100, 100, 60});
    ok.onClick = {call("Note")};
    // Each entry ends an edit in its own way. (900, 600) lies outside both widgets, and (550, 130)
    // is on the Ok button.
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"Enter", [&] { press(Key::Enter); }},
        {"Escape", [&] { press(Key::Escape); }},
        {"pad A",
         [&] {
             keys().setPadButton(PadButton::A, true);
             keys().setPadButton(PadButton::A, false);
         }},
        {"a tap on nothing",
         [&] {
             events().click({900, 600});
         }},
        {"a tap on a button, which is pressed after",
         [&] {
             events().click({550, 130});
         }},
    };
    for (const auto& [how, end] : endings) {
        journal().clear();
        // The field keeps its text after an edit, so without this the second round would begin
        // with "Ana" already there.
        field.setText("");
        events().click({200, 130});
        ASSERT_EQ(entry().editing(), &field) << how;
        entry().type("Ana");
        end();
        EXPECT_EQ(entry().editing(), nullptr) << how;
        // The edit is already over; this and the tap on nothing try to end it again and must not
        // announce the text a second time.
        entry().end();
        events().click({900, 600});
        const std::vector<std::string> once{"Say Ana"};
        std::vector<std::string> said = journal();
        // The tap on Ok adds its own "Note" after the name. It is taken off a copy, so the journal
        // is intact for the order check after the loop.
        if (!said.empty() && said.back() == "Note") said.pop_back();
        EXPECT_EQ(said, once) << how;
    }
    EXPECT_THAT(journal(), ElementsAre("Say Ana", "Note")) << "the name before the button";
    // Five endings, so five edits: each started the platform's input once and stopped it once.
    EXPECT_EQ(platform.size(), 5u);
    EXPECT_EQ(stops, 5);
    // In screen pixels: the default screen is the canvas's size.
    EXPECT_FLOAT_EQ(platform.front().x, 100);
    EXPECT_FLOAT_EQ(platform.front().width, 300);
}

TEST_F(TextEntryTest, WhileEditingTheKeysTypeAndDriveNothing) {
    events().click({200, 130});
    entry().type("Kai");
    // Keys that would drive are pressed in the middle of an edit. They add no text either, since
    // characters come only through type(): the Backspace below turns "Kai" into "Ka".
    keys().setKey(Key::W, true);
    keys().setKey(Key::Space, true);
    EXPECT_EQ(keys().driveInput(), VehicleInput{}) << "neither the gas nor the hand brake";
    EXPECT_FALSE(keys().keyboard().held(Key::W)) << "taken, not held";
    // Released while the edit is still on, so that the press of W after Enter is a new one.
    keys().setKey(Key::W, false);
    keys().setKey(Key::Space, false);
    press(Key::Backspace);
    EXPECT_EQ(field.text(), "Ka");
    EXPECT_THAT(journal(), IsEmpty()) << "still editing";
    press(Key::Enter);
    EXPECT_THAT(journal(), ElementsAre("Say Ka"));
    keys().setKey(Key::W, true);
    EXPECT_GT(keys().driveInput().throttle, 0) << "the keys drive again";
}

TEST_F(TextEntryTest, TheCaretBlinksOnRealTimeWhileEditing) {
    EXPECT_FALSE(field.caretShown()) << "not edited";
    // At this scale game time hardly moves, so a caret timed by it would not change within the
    // four steps.
    runtime.setTimeScale(0.01);
    events().click({200, 130});
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        // Read before time moves on, so the first sample is the caret at the very start of the
        // edit, which must be visible.
        shown.push_back(field.caretShown());
        simulate(InputField::kCaretBlinkSeconds);
    }
    EXPECT_THAT(shown, ElementsAre(true, false, true, false));
    entry().type("K");
    EXPECT_TRUE(field.caretShown()) << "a keystroke shows it at once";
    entry().end();
    EXPECT_FALSE(field.caretShown());
}

TEST_F(TextEntryTest, AFieldThatGoesAwayEndsTheEditWithoutOnEndEdit) {
    events().click({200, 130});
    entry().type("Ana");
    field.gameObject().setActive(false);
    // Hiding the field does not go through end(); the frame gives the entry the chance to notice
    // that its field is gone.
    frames(1);
    EXPECT_EQ(entry().editing(), nullptr);
    EXPECT_EQ(stops, 1) << "the on-screen keyboard closed";
    EXPECT_FALSE(field.editing());
    // If the edit had stayed open on the hidden field, it would go on taking the keys and the car
    // could not be driven.
    keys().setKey(Key::W, true);
    EXPECT_GT(keys().driveInput().throttle, 0) << "the keys are handed back";
    field.gameObject().setActive(true);
    // The field is back but its edit is not resumed, so ending now finds nothing to announce and
    // "Ana" never reaches Say.
    entry().end();
    EXPECT_THAT(journal(), IsEmpty());
}

}  // namespace
}  // namespace kerbside::testing
