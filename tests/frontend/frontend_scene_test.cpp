// The front end as it ships: the scene the scene builder makes from content/, loaded
// through the game's loader with every game type registered, and the texts it is made
// from. The controllers' own behaviour is tested on small scenes beside this file; here
// the question is whether the real scene gives them everything they need and whether a
// player can get from the intro to a lesson by pressing its buttons.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "frontend/main_menu.h"
#include "frontend/tempgarage.h"
#include "state/saved_keys.h"
#include "support/built_scene.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "support/source_tree.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;

// The source tree's content folder, found from this file's own place in it.
std::filesystem::path contentDir() {
    return sourceTree() / "content";
}

// Each code is also the stem of a file under content/text, so "de" is read from
// content/text/de.json.
const char* const kLanguages[] = {"en", "zh", "fr", "es", "de", "ja"};

// A file that can't be opened throws with its path, and broken JSON throws from the parser, so a
// test stops there instead of comparing empty data.
json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return json::parse(in);
}

// Walks the tree and writes one entry per leaf into out, keyed by the path to it: {"lessons":
// [{"title": "X"}]} becomes "lessons.0.title" = "X". The first call passes an empty prefix so that
// top-level keys get no leading dot. An empty object or array leaves no entry at all.
void flatten(const json& node, const std::string& prefix, std::map<std::string, std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items())
            flatten(value, prefix.empty() ? key : prefix + "." + key, out);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) flatten(node[i], prefix + "." + std::to_string(i), out);
    } else {
        // Strings go in without their quotes; numbers, booleans and null go in as their JSON text.
        out[prefix] = node.is_string() ? node.get<std::string>() : node.dump();
    }
}

std::map<std::string, std::string> texts(const std::string& language) {
    std::map<std::string, std::string> out;
    flatten(readJson(contentDir() / "text" / (language + ".json")), "", out);
    return out;
}

// Expects a level of 0 or more. The lessons it picks are the ones whose English rules must contain
// the mistakes sentence.
bool isMistakeLesson(int level) {
    // The mask has bits 5, 11, 17, 23 and 29 set, every sixth lesson. Lesson 11 gives 0x20820820
    // >> 11, whose lowest bit is 1; lesson 12 gives 0. The test for 29 comes first because a shift
    // by 32 or more is undefined for a 32-bit value. Lessons 30 to 33 fail both halves, and 34
    // upwards all count.
    return (level <= 29 && ((0x20820820u >> level) & 1u)) || level >= 34;
}

// Loading is left to each test rather than done in the constructor, so that saved keys, the screen
// size and the session flag can be set before the controllers start.
class FrontEndSceneTest : public HeadlessTest {
  protected:
    // The types have to be registered before load(), since the loader looks up component types by
    // name.
    FrontEndSceneTest() { registerGameTypes(runtime.types()); }

    void load() {
        loadBuiltScene(runtime, defaultSceneDir("frontend_tests") / "frontend.json", 0,
                       "kerbside_frontend_scene");
    }
    // Finds objects that are switched off as well, which the checks for hidden windows rely on. A
    // missing id throws with its name, so no test goes on with a null pointer.
    SceneObject& object(const std::string& id) {
        SceneObject* found = runtime.activeScene()->findById(id);
        if (!found) throw std::runtime_error("the front end has no #" + id);
        return *found;
    }
    // True only if the object and all its parents are on. Where a parent is hidden anyway, the
    // tests ask activeSelf() instead, because shown() would be false whatever the object's own
    // state.
    bool shown(const std::string& id) { return object(id).activeInHierarchy(); }
    template <class T>
    T& component(const std::string& id) {
        // Both failures name the id: object() throws for a missing object, and this one for an
        // object without the component.
        T* c = object(id).getComponent<T>();
        if (!c) throw std::runtime_error("#" + id + " has no " + T::kTypeName);
        return *c;
    }
    MainMenu& menu() { return component<MainMenu>("menu"); }
    // Presses the button directly, without a pointer, so it doesn't tell whether something lies
    // over the button. The screen test below clicks through the event system for that.
    void press(const std::string& id) { component<Button>(id).press(); }
};

TEST_F(FrontEndSceneTest, GivesTheControllersEveryEntryTheyIndex) {
    load();
    ASSERT_EQ(runtime.activeScene()->findObjectsOfType<MainMenu>(true).size(), 1u);
    ASSERT_EQ(runtime.activeScene()->findObjectsOfType<Tempgarage>(true).size(), 1u);
    MainMenu& m = menu();
    // The sizes are asserted, not just expected, because the loops below index these lists up to
    // their last entry.
    ASSERT_EQ(m.whichruledefine.size(), 40u);
    ASSERT_EQ(m.Descriptions.size(), 40u);
    // One fewer than the rule pages: lesson 0 has no entry in the button and lock lists. Entry k
    // belongs to level k + 1, so entry 0 is the button named "1" and entry 38 the one named "39".
    ASSERT_EQ(m.LevelButtons.size(), 39u);
    ASSERT_EQ(m.LevelLocks.size(), 39u);
    EXPECT_GE(m.CarStatus.size(), 19u);
    for (std::size_t k = 0; k < m.LevelButtons.size(); ++k) {
        // Must stop the test on an empty entry, as the next check goes through it to the object's
        // name.
        ASSERT_TRUE(m.LevelButtons[k]) << "level button " << k + 1;
        EXPECT_EQ(m.LevelButtons[k]->gameObject().name(), std::to_string(k + 1))
            << "the menu reads the level from the name";
        EXPECT_TRUE(m.LevelLocks[k]) << "lock " << k + 1;
    }
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_TRUE(m.whichruledefine[i]) << "rule page " << i;
        EXPECT_TRUE(m.Descriptions[i]) << "description " << i;
    }
    for (const auto* language : {&m.Chinese, &m.French, &m.Spanish, &m.German, &m.Japensese}) {
        ASSERT_EQ(language->size(), 40u);
        // Compares lesson by lesson with the English text at the same index. It proves only that
        // the two differ, so a text copied over from English is caught but a wrong translation is
        // not.
        for (std::size_t i = 0; i < 40; ++i)
            EXPECT_NE((*language)[i], m.English[i]) << "lesson " << i << " is untranslated";
    }
    EXPECT_EQ(component<Tempgarage>("intro").Cars.size(), 19u);
}

TEST_F(FrontEndSceneTest, AFreshInstallOpensOnTheEngineStartWithOnlyTheFirstLessonOpen) {
    load();
    frames(1);
    EXPECT_TRUE(shown("startWindow"));
    EXPECT_TRUE(shown("nameEntry"));
    EXPECT_FALSE(shown("nameError"));
    EXPECT_FALSE(shown("newUIParent"));
    EXPECT_TRUE(component<Button>("level0").interactable);
    for (int level = 1; level < 40; ++level) {
        EXPECT_FALSE(component<Button>("level" + std::to_string(level)).interactable) << level;
        // The level window is still hidden here, so the lock's own switch is read. In this scene
        // "lock1" goes with "level1".
        EXPECT_TRUE(object("lock" + std::to_string(level)).activeSelf()) << level;
    }
    // Only the first day can be claimed. All seven tiles still show the claim word and none the
    // claimed one, whether their button works or not.
    EXPECT_TRUE(component<Button>("claimButton0").interactable);
    for (int day = 1; day < 7; ++day)
        EXPECT_FALSE(component<Button>("claimButton" + std::to_string(day)).interactable);
    for (int day = 0; day < 7; ++day) {
        EXPECT_TRUE(object("claim" + std::to_string(day)).activeSelf());
        EXPECT_FALSE(object("claimed" + std::to_string(day)).activeSelf());
    }
}

TEST_F(FrontEndSceneTest, APlayerGetsFromTheIntroToTheirFirstLesson) {
    set(runtime.prefs(), keys::WhichLevel, 9);  // so that the launch is seen to write it
    load();
    frames(1);
    press("engineButton");
    EXPECT_TRUE(shown("nameError")) << "the engine needs a name first";
    component<InputField>("nameField").setText("Ana");
    press("engineButton");
    // In intro_test.cpp the chain takes 2.5 and then three times 4 scaled seconds. At a time scale
    // of 0.45 that is 14.5 / 0.45, about 32.2 seconds, so 40 leaves room.
    simulate(40);  // the title chain runs in slow motion
    EXPECT_FALSE(shown("startWindow"));
    EXPECT_FALSE(shown("description"));
    press("tapToContinue");
    EXPECT_TRUE(shown("mainMenuWindow"));
    EXPECT_TRUE(shown("privacy")) << "first launch";
    press("privacyAccept");
    EXPECT_FALSE(shown("privacy"));
    press("firstLanguageGerman");
    EXPECT_FALSE(shown("languagePanel"));
    // The choice must reach the lesson texts at once, without another load.
    EXPECT_EQ(component<Text>("levelDescription0").text, menu().German[0]);
    // The reward window doesn't open with the language choice itself, so time has to pass before
    // it is looked for.
    simulate(1);
    EXPECT_TRUE(shown("dailyrewardWindow")) << "a reward waits on the first launch";
    press("claimButton0");
    EXPECT_FALSE(shown("dailyrewardWindow"));
    EXPECT_EQ(component<Text>("mDollarText").text, "45000");

    press("playButton");
    EXPECT_TRUE(shown("graphicsWindow")) << "the first visit asks for the graphics";
    press("mediumGraphics");
    EXPECT_TRUE(shown("mediumQualityLight"));
    press("graphicsBack");
    EXPECT_TRUE(shown("modeWindow"));
    press("lessonsButton");
    EXPECT_TRUE(shown("levelWindow"));
    press("level0");
    EXPECT_TRUE(shown("ruleDefine"));
    EXPECT_TRUE(shown("rulePage0"));
    EXPECT_FALSE(shown("nextButtonInRuleDefine"));
    // The launch button comes about a second after the rule page; 1.1 seconds gets just past it.
    simulate(1.1);
    ASSERT_TRUE(shown("nextButtonInRuleDefine"));
    press("nextButtonInRuleDefine");
    EXPECT_TRUE(shown("loadingImage"));
    EXPECT_EQ(get(runtime.prefs(), keys::WhichLevel), 0);
}

TEST_F(FrontEndSceneTest, TheRulePanelsBackButtonPutsThePageAway) {
    load();
    frames(1);
    // Switches on the windows by hand instead of playing the intro. Both are needed, or
    // shown("levelWindow") could not be true at the end.
    object("newUIParent").setActive(true);
    object("levelWindow").setActive(true);
    press("level0");
    press("ruleBack");
    EXPECT_FALSE(shown("ruleDefine"));
    // With the panel hidden, shown() would be false even for a page left on. The page's own switch
    // must be off, or it would still be there when the panel opens for another lesson.
    EXPECT_FALSE(object("rulePage0").activeSelf());
    EXPECT_TRUE(shown("levelWindow"));
}

// A wide phone held sideways, the default desktop window and a taller desktop window.
class FrontEndScreenTest : public FrontEndSceneTest, public ::testing::WithParamInterface<Vec2> {};

// Each listed widget must lie wholly inside the screen, from 0 to the width and height; touching
// an edge is allowed. The size is set before the load so that the scene starts on that screen.
TEST_P(FrontEndScreenTest, TheMainMenuFitsTheScreenAndTakesTaps) {
    ASSERT_TRUE(runtime.service<UiScreen>().setSize(GetParam()));
    Tempgarage::isnewsession(runtime) = false;  // back from a lesson: the menu shows at once
    set(runtime.prefs(), keys::FT, 1);          // and not the first launch, so no privacy notice
    load();
    frames(1);
    ASSERT_TRUE(shown("mainMenuWindow"));
    const Vec2 screen = GetParam();
    for (const char* id :
         {"playButton", "garageButton", "dailyRewardButton", "exitButton", "mainSettings", "mainSocial",
          "leaderboardButton", "achievementsButton", "mDollarText", "mGoldText"}) {
        const std::optional<Rect> rect = component<RectTransform>(id).screenRect();
        // The rectangle is optional, and the checks below read through it, so a widget without one
        // ends the test here.
        ASSERT_TRUE(rect) << id;
        EXPECT_GE(rect->x, 0) << id;
        EXPECT_GE(rect->y, 0) << id;
        EXPECT_LE(rect->x + rect->width, screen.x) << id;
        EXPECT_LE(rect->y + rect->height, screen.y) << id;
    }
    const Rect play = *component<RectTransform>("playButton").screenRect();
    // A real click at the middle of the button: anything lying over it would take the tap and the
    // mode window would stay shut. The object hit is kept to name it in the failure message, and
    // it may be null.
    SceneObject* hit =
        runtime.service<EventSystem>().click({play.x + play.width / 2, play.y + play.height / 2});
    EXPECT_TRUE(shown("modeWindow")) << (hit ? hit->name() : std::string("nothing")) << " was hit";
}

// The shapes go from about 2.17 to 1 for the phone through 1.78 to 1.6, so widgets anchored to an
// edge are tried on wide and on tall screens.
INSTANTIATE_TEST_SUITE_P(Screens, FrontEndScreenTest,
                         ::testing::Values(Vec2{2340, 1080}, Vec2{1280, 720}, Vec2{1920, 1200}),
                         kerbside::testing::caseName);

// Compares keys, not words, in both directions, so a missing key and a surplus one both fail. List
// lengths count too, since the index is part of the key: a file with 39 lessons would lack
// "lessons.39.title".
TEST(FrontEndTexts, EveryLanguageHasTheKeysOfEnglish) {
    const auto english = texts("en");
    for (const char* language : kLanguages) {
        const auto other = texts(language);
        std::set<std::string> keys, otherKeys;
        for (const auto& [key, text] : english) keys.insert(key);
        for (const auto& [key, text] : other) otherKeys.insert(key);
        EXPECT_EQ(keys, otherKeys) << language;
    }
}

TEST(FrontEndTexts, EveryLessonHasATitleADescriptionAndARulePage) {
    for (const char* language : kLanguages) {
        // If "lessons" is missing, this gives a null value of size 0, which the size check below
        // then reports.
        const json lessons = readJson(contentDir() / "text" / (std::string(language) + ".json"))["lessons"];
        ASSERT_EQ(lessons.size(), 40u) << language;
        for (std::size_t i = 0; i < lessons.size(); ++i)
            for (const char* part : {"title", "description", "rules"}) {
                // Has to come before the lookup below, because reading a missing key from a
                // constant JSON object is undefined.
                ASSERT_TRUE(lessons[i].contains(part) && lessons[i][part].is_string())
                    << language << " lesson " << i;
                // A text made only of spaces and line breaks counts as missing.
                EXPECT_NE(lessons[i][part].get<std::string>().find_first_not_of(" \n"), std::string::npos)
                    << language << " lesson " << i << " " << part;
            }
    }
}

TEST(FrontEndTexts, OnlyTheTestLessonsSayTheyCountMistakes) {
    const json lessons = readJson(contentDir() / "text" / "en.json")["lessons"];
    for (int level = 0; level < 40; ++level) {
        const std::string rules = lessons[static_cast<std::size_t>(level)]["rules"].get<std::string>();
        // Works both ways: a test lesson without the sentence fails, and so does an ordinary
        // lesson with it. Only the English file is read, as the sentence searched for is English.
        EXPECT_EQ(rules.find("Mistakes are counted") != std::string::npos, isMistakeLesson(level))
            << "lesson " << level;
    }
}

TEST(FrontEndTexts, ClaimWordsAreTheMenusOwn) {
    // The menu writes these words into the daily tiles itself; the scene's labels and the
    // text files must say the same, or a language switch would change the words.
    const std::map<std::string, std::pair<std::string, std::string>> words = {
        {"en", {"Claim", "Claimed"}},         {"zh", {"要求", "收稿"}},
        {"fr", {"Prétendre", "Revendiquée"}}, {"es", {"Reclamación", "Recibido"}},
        {"de", {"Anspruch", "Behauptet"}},    {"ja", {"請求", "受け取った"}}};
    for (const auto& [language, pair] : words) {
        const auto t = texts(language);
        // at() throws for a missing key, so a renamed entry fails rather than comparing as empty.
        EXPECT_EQ(t.at("daily.claim"), pair.first) << language;
        EXPECT_EQ(t.at("daily.claimed"), pair.second) << language;
    }
}

}  // namespace
}  // namespace kerbside::testing
