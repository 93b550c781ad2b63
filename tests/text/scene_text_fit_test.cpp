// Every text of the shipped scenes, in each of the six languages, measured with the
// fonts the game draws with: the front end (build index 0) and both builds of the town
// (1 and 2). A text that overflows its box at the size best fit settles on, or that holds
// a character no font has, fails with the scene, the language and the widget's path. The
// Controls panel is measured at three screen shapes too.

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_paths.h"
#include "engine/input/device_input.h"
#include "engine/scene/scene_loader.h"
#include "engine/text/text_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_screen.h"
#include "frontend/main_menu.h"
#include "level/my_game_manager.h"
#include "support/built_scene.h"
#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

struct MenuLanguage {
    const char* code;
    void (MainMenu::*choose)();
};
// English last, so that the walk also switches back.
const MenuLanguage kMenuLanguages[] = {
    {"zh", &MainMenu::ChineseFunction},  {"fr", &MainMenu::FrenchFucntion},
    {"es", &MainMenu::SpanishFucntion},  {"de", &MainMenu::GermanFucntion},
    {"ja", &MainMenu::JapensesFucntion}, {"en", &MainMenu::EnglishFucntion}};

struct TownLanguage {
    const char* code;
    void (MyGameManager::*choose)();
    int card;  // the town's language slot: its "russian" and "arabic" slots hold German and Japanese
};
const TownLanguage kTownLanguages[] = {
    {"zh", &MyGameManager::chineseFucntion, 1}, {"fr", &MyGameManager::frenchFucntion, 2},
    {"es", &MyGameManager::spanishFucntion, 3}, {"de", &MyGameManager::russianFucntion, 4},
    {"ja", &MyGameManager::arabicFucntion, 5},  {"en", &MyGameManager::EnglishFucntion, 0}};

std::string codePoint(char32_t c) {
    char out[16];
    std::snprintf(out, sizeof out, "U+%04X", static_cast<unsigned>(c));
    return out;
}

class SceneTextFit : public TownSceneTest {
  protected:
    SceneTextFit() : system(runtime.service<TextSystem>()) {}

    void SetUp() override {
        ASSERT_TRUE(system.engine()) << "no fonts found: install the packages of scripts/install-deps";
    }

    void loadFrontEnd() {
        loadBuiltScene(runtime, defaultSceneDir("text_tests") / "frontend.json", 0,
                       "kerbside_frontend_scene");
        frames(1);
    }

    // Every text of the scene on a canvas, shown or not, except those on `skip`'s objects.
    std::vector<const Text*> texts(const std::set<const SceneObject*>& skip = {}) {
        std::vector<const Text*> out;
        for (const auto& root : runtime.activeScene()->roots())
            for (Text* t : root->getComponentsInChildren<Text>(true)) {
                bool skipped = false;
                for (const SceneObject* o = &t->gameObject(); o && !skipped; o = o->parent())
                    skipped = skip.count(o);
                if (!skipped) out.push_back(t);
            }
        return out;
    }

    // What a player would see wrong in each text in `language`, one line a fault; `checked`
    // counts the texts measured.
    std::vector<std::string> faults(const std::string& scene, const std::string& language,
                                    const std::vector<const Text*>& all, std::size_t& checked) {
        system.setLanguage(language);
        std::vector<std::string> out;
        checked = 0;
        for (const Text* t : all) {
            const auto* rt = t->gameObject().getComponent<RectTransform>();
            const auto rect = rt ? rt->canvasRect() : std::nullopt;
            if (!rect || t->text.empty()) continue;
            ++checked;
            const auto layout = layoutText(*t, *system.engine(), language);
            const std::string where =
                scene + " [" + language + "] " + t->gameObject().path() + " \"" + t->text + "\"";
            if (!layout->fits) {
                std::ostringstream line;
                line << where << " overflows its " << rect->width << " x " << rect->height << " box at size "
                     << layout->sizeUsed << (t->bestFit ? " (the best-fit minimum)" : "") << ": "
                     << layout->lineCount << " lines, " << layout->extent.x << " x " << layout->extent.y;
                out.push_back(line.str());
            }
            for (char32_t c : layout->missing)
                out.push_back(where + " has " + codePoint(c) + ", which no font has");
        }
        return out;
    }

    void expectAllFit(const std::string& scene, const std::string& language,
                      const std::vector<const Text*>& all) {
        std::size_t checked = 0;
        for (const std::string& fault : faults(scene, language, all, checked)) ADD_FAILURE() << fault;
        EXPECT_GT(checked, 100u) << scene << " [" << language << "]";
    }

    TextSystem& system;
};

// The check itself: a description made too long for its box, and a character no font
// has, are each reported with the language and the widget.
TEST_F(SceneTextFit, NamesTheWidgetAndLanguageOfWhatDoesNotFit) {
    loadFrontEnd();
    MainMenu* menu = runtime.activeScene()->findObjectOfType<MainMenu>(true);
    ASSERT_TRUE(menu && !menu->Descriptions.empty() && menu->Descriptions[3]);
    menu->GermanFucntion();
    Text& description = *menu->Descriptions[3];
    std::string longer;
    for (int i = 0; i < 1000; ++i) longer += "Geschwindigkeitsbegrenzung beachten ";
    description.text = longer;
    menu->Descriptions[4]->text = "Halt \xee\x80\x80";
    std::size_t checked = 0;
    const auto found = faults("front end", "de", {&description, &*menu->Descriptions[4]}, checked);
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find("front end [de] " + description.gameObject().path()), std::string::npos)
        << found[0];
    EXPECT_NE(found[0].find("overflows"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("U+E000"), std::string::npos) << found[1];
}

TEST_F(SceneTextFit, EveryTextOfTheFrontEndFitsInEveryLanguage) {
    loadFrontEnd();
    MainMenu* menu = runtime.activeScene()->findObjectOfType<MainMenu>(true);
    ASSERT_TRUE(menu);
    const auto all = texts();
    for (const MenuLanguage& language : kMenuLanguages) {
        (menu->*language.choose)();
        EXPECT_EQ(system.language(), language.code) << "the menu tells the text engine its language";
        expectAllFit("front end", language.code, all);
    }
}

TEST_F(SceneTextFit, EveryTextOfBothTownBuildsFitsInEveryLanguage) {
    for (const Build& build : kBuilds) {
        MyGameManager& m = load(build, 0);
        const MyGameManager::ObjectList* cards[] = {&m.english, &m.chinese, &m.french,
                                                    &m.spanish, &m.russian, &m.arabic};
        for (const TownLanguage& language : kTownLanguages) {
            (m.*language.choose)();
            EXPECT_EQ(system.language(), language.code) << "the town tells the text engine its language";
            // A language's own cards are checked with it; the others' are put away.
            std::set<const SceneObject*> others;
            for (int n = 0; n < 6; ++n)
                if (n != language.card)
                    for (const auto& card : *cards[n])
                        if (card) others.insert(card.get());
            expectAllFit(build.file, language.code, texts(others));
        }
    }
}

// The Controls panel at a desktop's 16:9, an old monitor's 4:3 and a phone's 19.5:9, in
// every language, with both its pages, its wait for a key and for the pad, and a pause
// remapped to the widest words a remap can leave there.
TEST_F(SceneTextFit, TheControlsPanelFitsAtEveryAspectInEveryLanguage) {
    MyGameManager& m = load(kBuilds[0], 0);
    Scene& town = *runtime.activeScene();
    DriveBindings widest = defaultDriveBindings();
    for (ActionBinding& a : widest.actions)
        if (a.action == "pause")
            a = {"pause", {Key::RightShift, Key::Escape}, {PadButton::RightShoulder, PadButton::Start}};
    runtime.service<DeviceInput>().setBindings(widest);
    for (const char* shown :
         {"pauseWindow", "helpPanel", "helpDashboard", "helpPrompt", "town.help.notSaved"})
        town.findById(shown)->setActive(true);
    frames(1);
    std::vector<const Text*> panel;
    for (Text* t : town.findById("helpPanel")->getComponentsInChildren<Text>(true)) panel.push_back(t);
    const Vec2 screens[] = {{1920, 1080}, {1024, 768}, {2340, 1080}};
    for (const Vec2 screen : screens) {
        runtime.service<UiScreen>().setSize(screen);
        for (const TownLanguage& language : kTownLanguages) {
            (m.*language.choose)();
            std::size_t checked = 0;
            for (const std::string& fault : faults("Controls panel", language.code, panel, checked))
                ADD_FAILURE() << screen.x << " x " << screen.y << ": " << fault;
            EXPECT_GT(checked, 40u);
        }
    }
}

}  // namespace
}  // namespace kerbside::testing
