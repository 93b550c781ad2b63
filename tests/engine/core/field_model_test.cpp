// The field model: kinds, fields reached through a getter and a setter, declared limits
// and the scene check worked out from them.

#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/core/reflect/field_check.h"
#include "engine/core/reflect/field_refs.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A controller with one field of each limit.
class Board : public Component {
  public:
    // Messages use this name too: the last test expects log lines that begin with "Board on
    // /Board".
    static constexpr const char* kTypeName = "Board";
    // The order of the declarations matters. The title comes before requireReferences, the
    // references after it become required, and the hint opts out again. The limit checks also
    // report in this order, which the wake check test relies on.
    static void reflect(TypeBuilder<Board>& t) {
        t.field("title", &Board::title);
        t.requireReferences();
        t.field("panel", &Board::panel);
        t.field("hint", &Board::hint).optional();
        t.field("slots", &Board::slots).count(3, "one per lane");
        t.field("groups", &Board::groups).count(2);
        // Each entry of whichGroup must be a valid index into groups; the second argument is the
        // word that messages use for it.
        t.field("whichGroup", &Board::whichGroup).indexes("groups", "group");
        // The expected size is taken from the current length of slots, not from its declared count
        // of 3, so the two limits are judged separately.
        t.field("texts", &Board::texts).countOf("slots", "a text for each slot");
        t.field("volume", &Board::volume).range(0, 1);
        t.field("label", &Board::label);
    }

    std::string title;
    Handle<SceneObject> panel;
    Handle<SceneObject> hint;
    std::vector<Handle<SceneObject>> slots;
    std::vector<Handle<SceneObject>> groups;
    std::vector<int> whichGroup;
    std::vector<std::string> texts;
    float volume = 1;
    Handle<Text> label;
};

TEST(FieldModel, EveryFieldHasAKindAndTheNameScenesWrite) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    // Registers the type on first use and returns its description, so each test with a fresh
    // engine has to do this before looking up fields.
    const TypeInfo& board = runtime.types().ensure<Board>();
    struct Case {
        const char* field;
        FieldKind kind;
        // For a field that is not an array, the element kind repeats the field's own kind. The
        // target is filled in only for the component reference.
        FieldKind element;
        const char* target;
        const char* name;
    };
    const Case cases[] = {
        {"title", FieldKind::String, FieldKind::String, "", "string"},
        {"panel", FieldKind::Object, FieldKind::Object, "", "object"},
        {"slots", FieldKind::Array, FieldKind::Object, "", "array<object>"},
        {"whichGroup", FieldKind::Array, FieldKind::Int, "", "array<int>"},
        {"volume", FieldKind::Float, FieldKind::Float, "", "float"},
        {"label", FieldKind::Component, FieldKind::Component, "Text", "ref:Text"},
    };
    for (const Case& c : cases) {
        // The lookup gives a pointer that is dereferenced at once, so each name in the table must
        // be a reflected field.
        const FieldInfo& f = *board.field(c.field);
        EXPECT_EQ(f.type.kind, c.kind) << c.field;
        EXPECT_EQ(f.type.element, c.element) << c.field;
        EXPECT_EQ(f.type.target, c.target) << c.field;
        EXPECT_EQ(f.typeName, c.name) << c.field;
    }
    const TypeInfo& button = runtime.types().ensure<Button>();
    EXPECT_EQ(button.field("onClick")->type.element, FieldKind::Binding);
    EXPECT_TRUE(button.field("onClick")->limits.required);
    const TypeInfo& source = runtime.types().ensure<AudioSource>();
    EXPECT_EQ(source.field("clip")->typeName, "asset:clip");
}

// Declarations written as one chain, as the older types write them.
struct Chained : Component {
    static constexpr const char* kTypeName = "Chained";
    static void reflect(TypeBuilder<Chained>& t) {
        // A limit applies to the field declared just before it, and the chain can then go on to
        // the next field or operation.
        t.field("list", &Chained::list)
            .count(2)
            .field("number", &Chained::number)
            .op("Reset", &Chained::Reset);
    }
    void Reset() { number = 0; }
    std::vector<int> list;
    int number = 0;
};

TEST(FieldModel, DeclarationsChain) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    const TypeInfo& chained = runtime.types().ensure<Chained>();
    ASSERT_EQ(chained.fields().size(), 2u);
    EXPECT_EQ(chained.field("list")->limits.count, 2u);
    // The count set on the list must not carry over to the field that follows it in the chain.
    EXPECT_FALSE(chained.field("number")->limits.count);
    EXPECT_NE(chained.operation("Reset"), nullptr);
}

TEST(FieldModel, RequireReferencesCoversOnlyTheReferencesAfterIt) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    const TypeInfo& board = runtime.types().ensure<Board>();
    EXPECT_FALSE(board.field("title")->limits.required);
    EXPECT_TRUE(board.field("panel")->limits.required);
    EXPECT_FALSE(board.field("hint")->limits.required) << "optional";
    // An array of object references counts as a reference field, while the array of ints below
    // does not.
    EXPECT_TRUE(board.field("slots")->limits.required);
    EXPECT_FALSE(board.field("whichGroup")->limits.required) << "numbers refer to nothing";
    EXPECT_TRUE(board.field("label")->limits.required);
}

// Declarations are code: one that cannot hold is refused when the type registers.
struct CountOnANumber : Component {
    static constexpr const char* kTypeName = "CountOnANumber";
    static void reflect(TypeBuilder<CountOnANumber>& t) {
        // A count limits the number of entries, which a single int does not have.
        t.field("number", &CountOnANumber::number).count(3);
    }
    int number = 0;
};
struct IndexIntoNothing : Component {
    static constexpr const char* kTypeName = "IndexIntoNothing";
    static void reflect(TypeBuilder<IndexIntoNothing>& t) {
        // This type declares no field called groups, so there is nothing for the indexes to point
        // into.
        t.field("list", &IndexIntoNothing::list).indexes("groups", "group");
    }
    std::vector<int> list;
};
struct RangeOnText : Component {
    static constexpr const char* kTypeName = "RangeOnText";
    static void reflect(TypeBuilder<RangeOnText>& t) { t.field("text", &RangeOnText::text).range(0, 1); }
    std::string text;
};
struct RequiredNumber : Component {
    static constexpr const char* kTypeName = "RequiredNumber";
    static void reflect(TypeBuilder<RequiredNumber>& t) {
        // A number has a value from the start and cannot be unset, so requiring it would mean
        // nothing.
        t.field("number", &RequiredNumber::number).required();
    }
    int number = 0;
};

// Returns the message with which registration refused the type. If nothing is thrown it returns
// "registered", so a failing match prints a readable result. Each call builds its own engine, so
// one refused type leaves nothing behind for the next, and exceptions other than logic_error pass
// through to the test.
template <class T>
std::string refusal() {
    Engine engine;
    Runtime& runtime = engine.runtime();
    try {
        runtime.types().ensure<T>();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "registered";
}

TEST(FieldModel, ALimitThatDoesNotSuitItsFieldIsRefusedAtRegistration) {
    EXPECT_THAT(refusal<CountOnANumber>(), ::testing::HasSubstr("CountOnANumber.number: only an array"));
    EXPECT_THAT(refusal<IndexIntoNothing>(), ::testing::HasSubstr("\"groups\" is not an array field"));
    EXPECT_THAT(refusal<RangeOnText>(), ::testing::HasSubstr("RangeOnText.text: a range needs a number"));
    EXPECT_THAT(refusal<RequiredNumber>(),
                ::testing::HasSubstr("only a reference or an array can be required"));
}

class FieldModelTest : public HeadlessTest {
  protected:
    // Registers the type before a test adds a Board or has its fields looked up.
    FieldModelTest() { runtime.types().ensure<Board>(); }

    // A board whose every limit holds; the tests then break one at a time.
    Board& wholeBoard() {
        // The hint is left unset on purpose: it is optional, so the board must still pass its
        // check.
        SceneObject& o = scene.createObject("Board");
        Board& b = o.addComponent<Board>();
        b.panel = scene.createObject("Panel").handle();
        for (int i = 0; i < 3; ++i)
            b.slots.push_back(scene.createObject("Slot" + std::to_string(i)).handle());
        for (int i = 0; i < 2; ++i)
            b.groups.push_back(scene.createObject("Group" + std::to_string(i)).handle());
        // With two groups the valid indexes are 0 and 1; the three texts match the three slots.
        b.whichGroup = {0, 1, 1};
        b.texts = {"a", "b", "c"};
        const Handle<Component> label = scene.createObject("Label").addComponent<Text>().handle();
        // handle() is taken here as a handle to the base Component, so the typed handle is rebuilt
        // from the same table and id.
        b.label = Handle<Text>(label.table(), label.id());
        return b;
    }
};

TEST_F(FieldModelTest, TheWakeCheckReportsWhatTheComponentWouldRunInto) {
    Board& b = wholeBoard();
    EXPECT_THAT(checkFieldLimits(b), IsEmpty());

    b.panel = {};
    // Leaves two slots and then clears the first, so one array yields two reports: its size and
    // its empty entry.
    b.slots.pop_back();
    b.slots[0] = {};
    b.groups.pop_back();  // a bare count is the builder's: not reported here
    // Only one group remains, so 0 is still valid, 1 is past the end and -1 is before the start.
    b.whichGroup = {0, 1, -1};
    b.volume = 1.5f;
    b.label = {};
    // ElementsAre compares the order and the full list, so an extra report fails the test as well.
    // The three texts for two slots are not reported here.
    EXPECT_THAT(checkFieldLimits(b),
                ElementsAre("panel is not set", "slots has 2 entries, needs 3 (one per lane)",
                            "slots[0] is not set", "whichGroup[1] is group 1, but groups has 1 entries",
                            "whichGroup[2] is group -1, but groups has 1 entries",
                            "volume is 1.5, outside 0 to 1", "label is not set"));
    // With no texts left the array falls short, and the message asks for 2 because slots now has
    // two entries.
    b.texts.clear();
    EXPECT_THAT(checkFieldLimits(b),
                ::testing::Contains("texts has 0 entries, needs 2 (a text for each slot)"));
}

// Scene files, scripts and instantiate reach a getter-and-setter field through the
// setter: an image's fill is clamped however it is written.
TEST_F(FieldModelTest, AFieldWithASetterIsWrittenThroughIt) {
    // The parser looks component types up by name in the registry, so those the text mentions are
    // registered first.
    runtime.types().ensure<Image>();
    runtime.types().ensure<AudioSource>();
    const std::string text = R"({"format": "kerbside-scene/1", "objects": [
        {"name": "Gauge", "components": [{"type": "Image", "fields": {"fillAmount": 1.5}}]},
        {"name": "Empty", "components": [{"type": "Image", "fields": {"fillAmount": -3}}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"volume": 3, "playOnAwake": false}}]}]})";
    ParseResult parsed = parseSceneText(text, "gauges.json", runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 1, error)) << error;
    Image* gauge = runtime.activeScene()->find("Gauge")->getComponent<Image>();
    // The three values lie outside 0 to 1 on either side: 1.5 and the volume of 3 come back as 1,
    // and -3 as 0.
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1);
    EXPECT_FLOAT_EQ(runtime.activeScene()->find("Empty")->getComponent<Image>()->fillAmount(), 0);
    EXPECT_FLOAT_EQ(runtime.activeScene()->find("Radio")->getComponent<AudioSource>()->volume(), 1);

    const FieldInfo& fill = *gauge->typeInfo().field("fillAmount");
    EXPECT_EQ(fill.address, nullptr) << "reached through its getter, not its member";
    // The smallest context a field read will take. Object lookups find nothing and the asset
    // library is empty, which is enough because the values read here are plain numbers or a wrong
    // type.
    struct NoObjects final : FieldContext {
        SceneObject* resolveObject(const std::string&) override { return nullptr; }
        AssetLibrary& assets() override { return library; }
        AssetLibrary library;
    } ctx;
    // The direction is seen from the component: read takes a JSON value into the field, and write
    // returns the field as JSON. The value 0.25 is exact in binary, so the comparison after write
    // can be exact.
    ASSERT_TRUE(fill.read(*gauge, 0.25, ctx));
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.25f);
    EXPECT_EQ(fill.write(*gauge), 0.25);
    // A string where a number belongs makes read return false, and the setter's clamping does not
    // come into it.
    EXPECT_FALSE(fill.read(*gauge, "full", ctx));
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.25f) << "a refused value leaves the field as it was";

    SceneObject& copy = runtime.instantiate(gauge->gameObject());
    EXPECT_FLOAT_EQ(copy.getComponent<Image>()->fillAmount(), 0.25f);
}

// Log lines name a field by where it lives in its component, so no call site spells it.
TEST_F(FieldModelTest, MissingReferencesAreLoggedUnderTheirReflectedNames) {
    Board& b = wholeBoard();
    b.panel = {};
    // The helper finds the field's name from the address of the handle it is given, so call sites
    // must pass the member itself and not a copy.
    EXPECT_EQ(refs::get(b, b.panel), nullptr);
    EXPECT_TRUE(
        logged("Board on /Board: panel refers to nothing (not set in the scene, or destroyed); skipped"));
    // Three entries have indexes 0 to 2, so 3 is the first one past the end. The result is null
    // and a log line, not an exception.
    EXPECT_EQ(refs::element(b, b.slots, 3), nullptr);
    EXPECT_TRUE(logged("Board on /Board: slots[3] is beyond the array, which has 3 entries; skipped"));
    EXPECT_EQ(refs::at(b, b.whichGroup, -1), nullptr);
    EXPECT_TRUE(logged("Board on /Board: whichGroup[-1] is beyond the array"));
    // This handle lies outside the component, so its address matches no reflected field and the
    // log line falls back to a general wording.
    const Handle<SceneObject> local;
    EXPECT_EQ(refs::get(b, local), nullptr);
    EXPECT_TRUE(logged("Board on /Board: a field Board does not reflect refers to nothing"));
    // The same lookup works for a field that is not a reference, here a float.
    EXPECT_EQ(refs::fieldName(b, &b.volume), "volume");
}

}  // namespace
}  // namespace kerbside::testing
