// Scene files: what loads, and how a broken file is refused.

#include <filesystem>
#include <fstream>

#include "engine/core/json_text.h"
#include "engine/render/render.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/test_folder.h"

namespace kerbside::testing {
namespace {

constexpr const char* kGoodScene = R"({
  "format": "kerbside-scene/1",
  "name": "Town",
  "objects": [
    {"id": "light", "name": "Light", "tag": "Red", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "children": [{"id": "lamp", "name": "Lamp", "active": false,
                   "components": [{"type": "Recorder", "fields": {"count": 5}}]}]},
    {"id": "car", "name": "Car",
     "components": [{"type": "Recorder",
                     "fields": {"label": "player", "target": "#lamp", "peer": "#lamp", "numbers": [1, 2]}}]}
  ],
  "prefabs": [
    {"id": "template", "name": "CarTemplate", "components": [{"type": "Recorder", "fields": {"target": "#light"}}]}
  ]
})";

class LoaderTest : public HeadlessTest {
  protected:
    LoaderTest() { runtime.types().ensure<Recorder>(); }
    // Small files are parsed in one go; `parallelFrom` 0 splits them as a large one is (where
    // the test may use more than one core).
    ParseResult parse(std::string_view text, std::size_t parallelFrom = kParallelParseBytes) {
        return parseSceneText(text, "town.json", runtime.types(), parallelFrom);
    }
    // The loader's message for a scene whose first object is `object`.
    std::string errorFor(const std::string& object, std::size_t parallelFrom = kParallelParseBytes) {
        const std::string text = R"({"format": "kerbside-scene/1", "objects": [)" + object + "]}";
        ParseResult parsed = parse(text, parallelFrom);
        if (!parsed.document) return parsed.error;
        std::string error;
        if (buildScene(runtime, *parsed.document, 5, error)) return "";
        return error;
    }
};

TEST_F(LoaderTest, LoadsObjectsReferencesAndPrefabs) {
    ParseResult parsed = parse(kGoodScene);
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 1, error)) << error;
    Scene& town = *runtime.activeScene();
    EXPECT_EQ(town.name(), "Town");
    EXPECT_EQ(town.buildIndex(), 1);

    SceneObject* light = town.find("Light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->tag(), "Red");
    EXPECT_EQ(light->transform().position(), Vec3(1, 2, 3));
    EXPECT_NEAR(light->transform().eulerAngles().y, 90, 1e-3);
    SceneObject* lamp = town.findById("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(lamp->getComponent<Recorder>()->count, 5);

    auto* car = town.find("Car")->getComponent<Recorder>();
    EXPECT_EQ(car->label, "player");
    EXPECT_EQ(car->target.get(), lamp);
    EXPECT_EQ(car->peer.get(), lamp->getComponent<Recorder>());
    EXPECT_EQ(car->numbers, (std::vector<int>{1, 2}));

    SceneObject* prefab = town.findPrefab("CarTemplate");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->getComponent<Recorder>()->target.get(), light);
    EXPECT_TRUE(runtime.service<Journal>().with("CarTemplate").empty()) << "prefabs never wake";
    EXPECT_TRUE(runtime.service<Journal>().with("Lamp").empty()) << "inactive objects do not wake";
    EXPECT_EQ(runtime.service<Journal>().with("Car.start").size(), 1u);
}

TEST_F(LoaderTest, AssetsAreSharedByName) {
    runtime.types().ensure<MeshRenderer>();
    ParseResult parsed = parse(R"({"format": "kerbside-scene/1", "objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"materials": ["material:Brake"]}}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"materials": ["material:Brake"]}}]}]})");
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 0, error)) << error;
    auto* a = runtime.activeScene()->find("A")->getComponent<MeshRenderer>();
    auto* b = runtime.activeScene()->find("B")->getComponent<MeshRenderer>();
    ASSERT_EQ(a->materials.size(), 1u);
    EXPECT_EQ(a->materials[0], b->materials[0]);
    EXPECT_EQ(a->materials[0]->name(), "Brake");
}

struct BrokenCase {
    const char* what;
    std::string text;    // a whole file, or
    std::string object;  // the first object of an otherwise good file
    std::vector<std::string> mentions;
};

class BrokenSceneTest : public LoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, IsRefusedWithOneMessageNamingFileAndPlace) {
    const BrokenCase& c = GetParam();
    std::string first;
    for (std::size_t parallelFrom : {kParallelParseBytes, std::size_t{0}}) {
        std::string error;
        if (!c.text.empty()) {
            ParseResult parsed = parse(c.text, parallelFrom);
            ASSERT_FALSE(parsed.document) << c.what;
            error = parsed.error;
        } else {
            error = errorFor(c.object, parallelFrom);
        }
        ASSERT_FALSE(error.empty()) << c.what << " was accepted";
        EXPECT_EQ(error.rfind("town.json", 0), 0u) << error;
        for (const auto& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
        // A file split over threads is refused with the same message as one parsed whole.
        if (first.empty())
            first = error;
        else
            EXPECT_EQ(error, first) << c.what;
    }
}

// A damaged file is refused with one position, the right one, whether it is parsed in
// one go or split over threads: the offending character, the end of a truncated file, or
// the start of a number too large for any type, wherever it stands.
TEST_F(LoaderTest, DamagedJsonNamesOnePlaceInTheWholeFile) {
    const std::string head =
        "{\n  \"format\": \"kerbside-scene/1\",\n  \"objects\": [\n    {\"name\": \"A\"},\n";
    struct Damage {
        const char* what;
        std::string text;
        std::size_t at;  // the offset the message must name
        const char* words;
    };
    const auto at = [](const std::string& text, const char* mark) { return text.find(mark); };
    std::vector<Damage> cases;
    const std::string truncated = head + "    {\"name\": \"B\", \"position\": [1, 2";
    cases.push_back({"truncated", truncated, truncated.size(), "unexpected end of input"});
    const std::string token = head + "    {\"name\": \"B\", \"active\": tru }\n  ]\n}\n";
    cases.push_back({"bad token", token, at(token, "tru }") + 3, "invalid literal"});
    const std::string position = head + "    {\"name\": \"B\", \"position\": [0, 1e400, 0]}\n  ]\n}\n";
    cases.push_back(
        {"overflow in a position", position, at(position, "1e400"), "number overflow parsing '1e400'"});
    const std::string field = head +
                              "    {\"name\": \"C\", \"children\": [{\"name\": \"D\", \"components\": [\n" +
                              "      {\"type\": \"Recorder\", \"fields\": {\"count\": -2e400}}]}]}\n  ]\n}\n";
    cases.push_back(
        {"overflow in a nested field", field, at(field, "-2e400"), "number overflow parsing '-2e400'"});
    const std::string prefab =
        head +
        "    {\"name\": \"B\"}\n  ],\n  \"prefabs\": [{\"name\": \"P\", \"scale\": [1e999, 1, 1]}]\n}\n";
    cases.push_back({"overflow in a prefab", prefab, at(prefab, "1e999"), "number overflow parsing '1e999'"});
    const std::string top = "{\"format\": \"kerbside-scene/1\",\n \"name\": 7e400,\n \"objects\": []}";
    cases.push_back({"overflow at the top level", top, at(top, "7e400"), "number overflow parsing '7e400'"});

    for (const Damage& d : cases) {
        ASSERT_NE(d.at, std::string::npos) << d.what;
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < d.at; ++i) {
            if (d.text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        const std::string place =
            "town.json: line " + std::to_string(line) + ", column " + std::to_string(column) + ": bad JSON: ";
        for (std::size_t parallelFrom : {kParallelParseBytes, std::size_t{0}}) {
            const std::string error = parse(d.text, parallelFrom).error;
            EXPECT_EQ(error.rfind(place, 0), 0u) << d.what << ": " << error;
            EXPECT_THAT(error, ::testing::HasSubstr(d.words)) << d.what;
            EXPECT_EQ(error.find("line", place.size()), std::string::npos)
                << d.what << " quotes a second place: " << error;
        }
    }
}

// Splitting the file over threads gives the document a single parse gives, including
// for text the quick scan leaves to the single parse (escaped or repeated keys).
TEST_F(LoaderTest, SplitParseReadsWhatAWholeParseReads) {
    const std::string many = [] {
        std::string text = R"({"format": "kerbside-scene/1", "objects": [)";
        for (int i = 0; i < 50; ++i)
            text += std::string(i ? "," : "") + R"({"id": "o)" + std::to_string(i) + R"(", "name": "O"})";
        return text + R"(], "prefabs": [{"name": "P", "children": [{"name": "Q"}]}]})";
    }();
    for (const std::string& text :
         {std::string(kGoodScene), many,
          std::string(R"({"format": "kerbside-scene/1", "objects": [{"name": "A"}]})"),
          std::string(R"({"format": "kerbside-scene/1", "objects": [], "objects": [{"name": "B"}]})"),
          std::string(R"( {"format": "kerbside-scene/1", "name": "x\"y", "objects": [ ] } )")}) {
        ParseResult whole = parse(text);
        ParseResult split = parse(text, 0);
        ASSERT_TRUE(whole.document) << whole.error;
        ASSERT_TRUE(split.document) << split.error;
        EXPECT_EQ(split.document->root, whole.document->root) << text;
        EXPECT_EQ(split.document->name, whole.document->name);
    }
}

TEST_F(LoaderTest, DuplicateIdsAcrossTopLevelObjectsAreFoundWhenSplit) {
    const std::string text =
        R"({"format": "kerbside-scene/1", "objects": [{"id": "a", "name": "A"}, {"name": "B"}],
                                 "prefabs": [{"name": "P", "children": [{"id": "a", "name": "Q"}]}]})";
    EXPECT_THAT(parse(text, 0).error, ::testing::HasSubstr("/P/Q: id \"a\" is used twice"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"bad JSON",
                   "{\n  \"format\": \"kerbside-scene/1\",\n  \"objects\": [\n    {\"name\": }\n]}",
                   "",
                   {"line 4", "bad JSON"}},
        BrokenCase{"wrong format", R"({"format": "other/2"})", "", {"format"}},
        BrokenCase{"unknown component",
                   "",
                   R"({"name": "Car", "components": [{"type": "Nope"}]})",
                   {"/Car", "unknown component type \"Nope\""}},
        BrokenCase{"unknown field",
                   "",
                   R"({"name": "Car", "components": [{"type": "Recorder", "fields": {"cont": 1}}]})",
                   {"/Car", "Recorder", "unknown field \"cont\""}},
        BrokenCase{
            "dangling id",
            "",
            R"({"name": "Car", "children": [{"name": "Seat", "components": [{"type": "Recorder", "fields": {"target": "#ghost"}}]}]})",
            {"/Car/Seat", "Recorder.target", "no object has the id \"ghost\""}},
        BrokenCase{"wrong value type",
                   "",
                   R"({"name": "Car", "components": [{"type": "Recorder", "fields": {"count": "five"}}]})",
                   {"/Car", "Recorder.count", "expected an integer"}},
        BrokenCase{
            "integer out of range",
            "",
            R"({"name": "Car", "components": [{"type": "Recorder", "fields": {"count": 4294967296}}]})",
            {"Recorder.count", "out of range"}},
        BrokenCase{"number beyond any type",
                   R"({"format": "kerbside-scene/1", "objects": [{"name": "E", "position": [1e400, 0, 0]}]})",
                   "",
                   {"bad JSON", "number overflow"}},
        BrokenCase{
            "position beyond a float", "", R"({"name": "E", "position": [1e39, 0, 0]})", {"/E", "position"}},
        BrokenCase{
            "fraction for an integer",
            "",
            R"({"name": "Car", "components": [{"type": "Recorder", "fields": {"numbers": [1], "count": 3.5}}]})",
            {"Recorder.count", "expected an integer"}},
        BrokenCase{
            "bad array element",
            "",
            R"({"name": "Car", "components": [{"type": "Recorder", "fields": {"numbers": [1, "x"]}}]})",
            {"Recorder.numbers[1]"}},
        BrokenCase{
            "component reference to an object without one",
            "",
            R"({"id": "a", "name": "A", "components": [{"type": "Recorder", "fields": {"peer": "#b"}}]}, {"id": "b", "name": "B"})",
            {"has no Recorder component"}},
        BrokenCase{"duplicate id",
                   "",
                   R"({"id": "x", "name": "A"}, {"id": "x", "name": "B"})",
                   {"/B", "used twice"}},
        BrokenCase{"bad position", "", R"({"name": "A", "position": [1, 2]})", {"/A", "position"}},
        BrokenCase{
            "unknown object key", "", R"({"name": "A", "colour": 3})", {"/A", "unknown key \"colour\""}},
        BrokenCase{"missing name", "", R"({"tag": "A"})", {"objects[0]", "\"name\""}},
        // Deeper down the place is spelled from the parents, a nameless one by its index.
        BrokenCase{"nameless child",
                   "",
                   R"({"name": "Car", "children": [{"name": "Seat"}, {"name": 5}]})",
                   {"/Car/children[1]: \"name\" must be a string"}},
        BrokenCase{
            "unknown key of a child's component",
            "",
            R"({"name": "Car", "children": [{"name": "Seat", "components": [{"type": "Recorder", "colour": 1}]}]})",
            {"/Car/Seat: components[0]: unknown key \"colour\""}},
        BrokenCase{
            "duplicate id deep down",
            "",
            R"({"id": "x", "name": "A"}, {"name": "B", "children": [{"name": "C", "children": [{"id": "x", "name": "D"}]}]})",
            {"/B/C/D: id \"x\" is used twice"}}),
    kerbside::testing::caseName);

TEST_F(LoaderTest, DeepNestingIsRefusedNotFollowed) {
    std::string object;
    for (int i = 0; i < kMaxSceneDepth + 5; ++i) object += R"({"name": "n", "children": [)";
    object += R"({"name": "leaf"})";
    for (int i = 0; i < kMaxSceneDepth + 5; ++i) object += "]}";
    EXPECT_NE(errorFor(object).find("nested deeper"), std::string::npos);
}

// Asynchronous loads by build index, from files on disk.
class SceneLoadTest : public LoaderTest {
  protected:
    SceneLoadTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("kerbside-scenes-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        write(
            "menu.json",
            R"({"format": "kerbside-scene/1", "objects": [{"name": "Menu", "components": [{"type": "Recorder"}]}]})");
        write("broken.json", R"({"format": "kerbside-scene/1", "objects": [{"name": 3}]})");
        BuildList list;
        list.add(0, folder / "menu.json");
        list.add(1, folder / "broken.json");
        runtime.scenes().setBuildList(list);
    }
    ~SceneLoadTest() override { std::filesystem::remove_all(folder); }
    // Frames until the load finishes, swapped in or refused.
    int framesUntilDone() {
        int frameCount = 0;
        EXPECT_TRUE(waitForSceneLoad(&frameCount));
        return frameCount;
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    std::filesystem::path folder;
};

TEST_F(SceneLoadTest, OldSceneRunsUntilTheNewOneSwapsInAndItsCallsAreDropped) {
    auto& old = scene.createObject("Old").addComponent<Recorder>();
    old.invoke("Ping", 100);
    frames(1);
    auto load = runtime.scenes().loadAsync(0);
    const int loadFrames = framesUntilDone();
    ASSERT_TRUE(load->done());
    EXPECT_FALSE(load->failed()) << load->error();
    EXPECT_EQ(runtime.scenes().activeBuildIndex(), 0);
    EXPECT_NE(runtime.scenes().find("Menu"), nullptr);
    EXPECT_EQ(runtime.scenes().find("Old"), nullptr);
    EXPECT_EQ(runtime.scheduler().scheduledCallCount(), 0u);
    // One frame before the request, then every frame until the swap, that one included.
    EXPECT_EQ(static_cast<int>(runtime.service<Journal>().with("Old.update").size()), 1 + loadFrames);
    EXPECT_EQ(runtime.service<Journal>().with("Old.onDestroy").size(), 1u);
}

TEST_F(SceneLoadTest, RefusedOrUnknownSceneLeavesTheOldOneRunning) {
    scene.createObject("Old");
    auto broken = runtime.scenes().loadAsync(1);
    framesUntilDone();
    EXPECT_TRUE(broken->failed());
    EXPECT_NE(broken->error().find("broken.json"), std::string::npos) << broken->error();
    EXPECT_NE(runtime.scenes().find("Old"), nullptr);

    auto missing = runtime.scenes().loadAsync(9);
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(logged("build index 9 is not in the build list"));
}

// Without threads a load is a task of the main loop: a large file is parsed a slice of
// objects a frame while the old scene goes on running, and a wait for the parse (the
// headless runner's) runs what is left of it at once instead of blocking.
TEST(SceneLoadWithoutThreadsTest, ParsesASliceAFrameAndAWaitRunsTheRest) {
    Engine engine(EngineOptions{.threads = Threads::Off});
    Runtime& runtime = engine.runtime();
    runtime.types().ensure<Recorder>();
    TestFolder folder("threadless-load");
    std::string text = R"({"format": "kerbside-scene/1", "name": "Big", "objects": [)";
    for (int i = 0; text.size() < 3 * kParseSliceBytes; ++i)
        text +=
            std::string(i ? "," : "") + R"({"id": "o)" + std::to_string(i) +
            R"(", "name": "O", "position": [1, 2, 3], "components": [{"type": "Recorder", "fields": {"label": ")" +
            std::string(200, 'x') + R"("}}]})";
    text += "]}";
    std::ofstream(folder.path() / "big.json") << text;
    BuildList list;
    list.add(0, folder.path() / "big.json");
    runtime.scenes().setBuildList(list);
    runtime.scenes().createScene("old").createObject("Old").addComponent<Recorder>();

    auto load = runtime.scenes().loadAsync(0);
    int frames = 0;
    for (; !load->done() && frames < 100; ++frames) runtime.frame(kFrame);
    ASSERT_TRUE(load->done());
    ASSERT_FALSE(load->failed()) << load->error();
    // The scan, three slices or more, the assembly: the old scene ran all the while.
    EXPECT_GE(frames, 5);
    EXPECT_EQ(runtime.service<Journal>().with("Old.update").size(), static_cast<std::size_t>(frames));
    const ParseResult whole = parseSceneText(text, "big.json", runtime.types());
    ASSERT_TRUE(whole.document) << whole.error;
    EXPECT_EQ(runtime.scenes().active()->roots().size(), whole.document->root["objects"].size());

    auto again = runtime.scenes().loadAsync(0);
    EXPECT_TRUE(runtime.scenes().waitForParse(std::chrono::milliseconds(0)));
    EXPECT_EQ(runtime.workers().pendingTasks(), 0u);
    runtime.frame(kFrame);
    EXPECT_TRUE(again->done());
    EXPECT_FALSE(again->failed()) << again->error();
}

// Scene files are read in one piece of their size: every byte comes back, whatever it is.
TEST(SceneFileTextTest, IsReadByteForByteAndAMissingFileIsNothing) {
    TestFolder folder("scene-text");
    std::string text;
    for (int i = 0; i < 300000; ++i) text += static_cast<char>(i % 251);  // NULs, no last newline
    std::ofstream(folder / "big.json", std::ios::binary) << text;
    EXPECT_EQ(readFileText(folder / "big.json"), text);
    std::ofstream(folder / "empty.json").close();
    EXPECT_EQ(readFileText(folder / "empty.json"), "");
    EXPECT_EQ(readFileText(folder / "missing.json"), std::nullopt);
}

TEST(BuildListTest, FilesMayNotLeaveTheSceneFolder) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("kerbside-buildlist-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "build-list.json")
        << R"({"format": "kerbside-build-list/1", "scenes": [{"index": 0, "file": "../../etc/passwd"}]})";
    std::string error;
    EXPECT_FALSE(BuildList::load(folder, error));
    EXPECT_NE(error.find("inside the scene folder"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kerbside::testing
