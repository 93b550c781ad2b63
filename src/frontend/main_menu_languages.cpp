// The menu's six languages: the level descriptions, the daily reward's claim words and
// the language marks. The scene is built in English; English only puts the
// descriptions back and leaves the claim labels as they are.

#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "frontend/main_menu.h"
#include "frontend/scene_refs.h"
#include "state/saved_keys.h"

namespace kerbside {

struct MainMenu::Language {
    std::int32_t number;
    const char* arrayName;
    std::vector<std::string> MainMenu::*texts;
    const char* claimWord;  // null: the labels keep their texts
    const char* claimedWord;
    int minimumSize;  // CJK scripts stay readable at 15; Latin ones shrink to 9
};

namespace {

struct Mark {
    MainMenu::ObjectRef MainMenu::*field;
    const char* name;
};

constexpr Mark kMarks[] = {
    {&MainMenu::englishLight, "englishLight"}, {&MainMenu::chineseLigth, "chineseLigth"},
    {&MainMenu::frenchLight, "frenchLight"},   {&MainMenu::spanishLight, "spanishLight"},
    {&MainMenu::GermanLight, "GermanLight"},   {&MainMenu::JapanLight, "JapanLight"},
};

}  // namespace

void MainMenu::applyLanguage(const Language& language) {
    const std::vector<std::string>& texts = this->*language.texts;
    for (std::size_t i = 0; i < Descriptions.size(); ++i) {
        Text* widget = Descriptions[i].get();
        if (!widget) continue;  // an empty slot of the scene's list
        if (i >= texts.size()) {
            refs::reportBadIndex(*this, language.arrayName, static_cast<long long>(i), texts.size());
            continue;
        }
        widget->text = texts[i];
        widget->bestFit = true;
        widget->minSize = language.minimumSize;
        widget->maxSize = widget->fontSize;
    }
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(std::size(kMarks)); ++n)
        refs::setActive(*this, this->*kMarks[n].field, n == language.number, kMarks[n].name);
    if (language.claimWord) {
        for (int day = 0; day < 7; ++day) {
            const std::string d = std::to_string(day);
            if (Text* label = refs::get(*this, claimLabel(day), "Claim" + d))
                label->text = language.claimWord;
            if (Text* label = refs::get(*this, claimedLabel(day), "Claimed" + d))
                label->text = language.claimedWord;
        }
    }
    keys::set(runtime().prefs(), keys::WLanguage, language.number);
}

void MainMenu::EnglishFucntion() {
    applyLanguage({0, "English", &MainMenu::English, nullptr, nullptr, 9});
}
void MainMenu::ChineseFunction() {
    applyLanguage({1, "Chinese", &MainMenu::Chinese, "要求", "收稿", 15});
}
void MainMenu::FrenchFucntion() {
    applyLanguage({2, "French", &MainMenu::French, "Prétendre", "Revendiquée", 9});
}
void MainMenu::SpanishFucntion() {
    applyLanguage({3, "Spanish", &MainMenu::Spanish, "Reclamación", "Recibido", 9});
}
void MainMenu::GermanFucntion() {
    applyLanguage({4, "German", &MainMenu::German, "Anspruch", "Behauptet", 9});
}
void MainMenu::JapensesFucntion() {
    applyLanguage({5, "Japensese", &MainMenu::Japensese, "請求", "受け取った", 15});
}

}  // namespace kerbside
