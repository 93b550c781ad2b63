// The town in its six languages. Every text the player can see comes from the text
// tables: the shared widgets are rewritten by each language button, the lesson banners
// are one card per language, and a saved "WLanguage" means the same language here as in
// the menu (4 German, 5 Japanese).

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program_paths.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"
#include "frontend/main_menu.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"
#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;
using M = MyGameManager;

// The driving scene's language operations, with the table each must show and the value
// it saves; English last, so that the walk also switches back.
struct Slot {
    void (M::*choose)();
    const char* code;
    int saved;
};
const Slot kSlots[] = {{&M::chineseFucntion, "zh", 1}, {&M::frenchFucntion, "fr", 2},
                       {&M::spanishFucntion, "es", 3}, {&M::russianFucntion, "de", 4},
                       {&M::arabicFucntion, "ja", 5},  {&M::EnglishFucntion, "en", 0}};

void flatten(const json& node, const std::string& prefix, std::map<std::string, std::string>& out) {
    if (node.is_string()) {
        out[prefix] = node.get<std::string>();
    } else if (node.is_object()) {
        for (const auto& [key, value] : node.items()) flatten(value, prefix + "." + key, out);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) flatten(node[i], prefix + "." + std::to_string(i), out);
    }
}

// The town's shared texts of one language, in key order: the order the builder lists
// ScoreTellerText and the six text lists in.
std::vector<std::pair<std::string, std::string>> townTexts(const std::string& code) {
    std::map<std::string, std::string> flat;
    flatten(textTable(code)["town"], "town", flat);
    return {flat.begin(), flat.end()};
}

bool hasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80 || std::isalpha(c)) return true;
    return false;
}

// Words a language may write as English does: the language names on the language
// buttons (each in its own language), and "OK", "km/h", "Lobby" and "Gold", which German,
// French or Japanese players read as they are.
std::set<std::string> sameInSomeLanguages() {
    std::set<std::string> out = {"OK", "km/h", "Lobby", "Gold"};
    const json names = textTable("en")["languages"];
    for (const auto& [code, name] : names.items()) out.insert(name.get<std::string>());
    return out;
}

struct Widget {
    Text* text;
    std::string path;
    std::string english;  // as built
    int language;         // the language card it sits on (0 to 5), or -1 for a shared widget
};

class TownTexts : public TownSceneTest {
  protected:
    // Every text of the scene, shown or not, with the card it belongs to.
    std::vector<Widget> widgets(M& m) {
        std::map<const SceneObject*, int> cards;
        const M::ObjectList* lists[] = {&m.english, &m.chinese, &m.french, &m.spanish, &m.russian, &m.arabic};
        for (int n = 0; n < 6; ++n)
            for (const auto& card : *lists[n])
                if (card) cards[card.get()] = n;
        std::vector<Widget> out;
        for (const auto& root : runtime.activeScene()->roots()) {
            for (Text* text : root->getComponentsInChildren<Text>(true)) {
                int language = -1;
                for (const SceneObject* o = &text->gameObject(); o && language < 0; o = o->parent())
                    if (auto card = cards.find(o); card != cards.end()) language = card->second;
                out.push_back({text, text->gameObject().path(), text->text, language});
            }
        }
        return out;
    }
};

TEST_F(TownTexts, EveryLanguageButtonRewritesEveryTextThePlayerSees) {
    M& m = load(kBuilds[0], 0);  // lesson 0 also holds the dashboard guide
    const std::vector<Widget> all = widgets(m);
    ASSERT_GT(all.size(), 100u);
    const std::set<std::string> same = sameInSomeLanguages();
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.code);
        (m.*slot.choose)();
        EXPECT_EQ(keys::get(runtime.prefs(), keys::WLanguage), slot.saved);
        for (const Widget& w : all) {
            if (w.language >= 0) continue;  // a lesson banner's card: checked as a whole below
            if (std::string(slot.code) == "en") {
                EXPECT_EQ(w.text->text, w.english) << w.path << " is not back in English";
            } else if (hasLetters(w.english) && !same.count(w.english)) {
                EXPECT_NE(w.text->text, w.english) << w.path << " is still in English";
            }
        }
        // The cards of the other languages are put away.
        const M::ObjectList* lists[] = {&m.english, &m.chinese, &m.french, &m.spanish, &m.russian, &m.arabic};
        for (int n = 0; n < 6; ++n)
            for (const auto& card : *lists[n]) EXPECT_EQ(card->activeSelf(), n == slot.saved) << card->path();
    }
}

// The menu saves 4 for German and 5 for Japanese; the town's slots named "russian" and
// "arabic" must show those, whether chosen here or read at wake-up.
TEST_F(TownTexts, ASavedLanguageShowsTheSameTableAsTheMenu) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.code);
        keys::set(runtime.prefs(), keys::WLanguage, slot.saved);
        M& m = load(kBuilds[1], 7);
        const auto texts = townTexts(slot.code);
        ASSERT_EQ(m.ScoreTellerText.size(), texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            ASSERT_TRUE(m.ScoreTellerText[k]) << texts[k].first;
            EXPECT_EQ(m.ScoreTellerText[k]->text, texts[k].second) << texts[k].first;
        }
        const M::ObjectList* lists[] = {&m.english, &m.chinese, &m.french, &m.spanish, &m.russian, &m.arabic};
        EXPECT_TRUE((*lists[slot.saved])[7]->activeSelf()) << "lesson 7's banner";
    }
}

// From the menu to the town and back in one installation: the language the player
// picks in one scene is the one the other starts in.
TEST_F(TownTexts, TheMenusLanguageIsTheTownsAndTheTownsTheMenus) {
    const std::filesystem::path file = defaultSceneDir("town_tests") / "frontend.json";
    ParseResult menuScene = parseSceneFile(file, runtime.types());
    ASSERT_TRUE(menuScene.document) << menuScene.error;
    struct Pick {
        void (MainMenu::*menuChoice)();
        const char* code;
        MainMenu::ObjectRef MainMenu::*menuMark;
        void (M::*townChoice)();
    };
    const Pick picks[] = {
        {&MainMenu::GermanFucntion, "de", &MainMenu::GermanLight, &M::russianFucntion},
        {&MainMenu::JapensesFucntion, "ja", &MainMenu::JapanLight, &M::arabicFucntion},
        {&MainMenu::FrenchFucntion, "fr", &MainMenu::frenchLight, &M::frenchFucntion},
        {&MainMenu::ChineseFunction, "zh", &MainMenu::chineseLigth, &M::chineseFucntion},
    };
    auto menu = [&]() -> MainMenu& {
        std::string error;
        if (!runtime.scenes().loadDocument(*menuScene.document, 0, error)) throw std::runtime_error(error);
        return *runtime.activeScene()->findObjectOfType<MainMenu>(true);
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.code);
        (menu().*pick.menuChoice)();
        M& town = load(kBuilds[1], 4);
        const auto texts = townTexts(pick.code);
        ASSERT_EQ(town.ScoreTellerText.size(), texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k)
            EXPECT_EQ(town.ScoreTellerText[k]->text, texts[k].second) << texts[k].first;

        town.EnglishFucntion();
        (town.*pick.townChoice)();
        MainMenu& back = menu();
        EXPECT_TRUE(((back.*pick.menuMark).get())->activeSelf()) << "the menu starts in the town's language";
    }
}

}  // namespace
}  // namespace kerbside::testing
