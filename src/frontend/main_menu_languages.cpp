// The menu's six languages: the level descriptions, the daily reward's claim words and
// the language marks. The scene is built in English; English only puts the
// descriptions back and leaves the claim labels as they are.

#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "engine/text/text_system.h"
#include "frontend/main_menu.h"
#include "state/saved_keys.h"

namespace kerbside {

struct MainMenu::Language {
    std::int32_t number;
    std::vector<std::string> MainMenu::*texts;
    const char* claimWord;  // null: the labels keep their texts
    const char* claimedWord;
    int minimumSize;  // CJK scripts stay readable at 15; Latin ones shrink to 9
};

namespace {

constexpr MainMenu::ObjectRef MainMenu::*kMarks[] = {
    &MainMenu::englishLight, &MainMenu::chineseLigth, &MainMenu::frenchLight,
    &MainMenu::spanishLight, &MainMenu::GermanLight,  &MainMenu::JapanLight,
};

}  // namespace

void MainMenu::applyLanguage(const Language& language) {
    const std::vector<std::string>& texts = this->*language.texts;
    for (std::size_t i = 0; i < Descriptions.size(); ++i) {
        Text* widget = Descriptions[i].get();
        if (!widget) continue;  // an empty slot of the scene's list
        if (i >= texts.size()) {
            refs::reportBadIndex(*this, &texts, static_cast<long long>(i), texts.size());
            continue;
        }
        widget->text = texts[i];
        widget->bestFit = true;
        widget->minSize = language.minimumSize;
        widget->maxSize = widget->fontSize;
    }
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(std::size(kMarks)); ++n)
        refs::setActive(*this, this->*kMarks[n], n == language.number);
    if (language.claimWord) {
        for (int day = 0; day < 7; ++day) {
            if (Text* label = refs::get(*this, claimLabel(day))) label->text = language.claimWord;
            if (Text* label = refs::get(*this, claimedLabel(day))) label->text = language.claimedWord;
        }
    }
    keys::set(runtime().prefs(), keys::WLanguage, language.number);
    // Ideographs Chinese and Japanese share are drawn in the chosen language's forms.
    setTextLanguage(runtime(), keys::languageCode(language.number));
}

void MainMenu::EnglishFucntion() {
    applyLanguage({0, &MainMenu::English, nullptr, nullptr, 9});
}
void MainMenu::ChineseFunction() {
    applyLanguage({1, &MainMenu::Chinese, "要求", "收稿", 15});
}
void MainMenu::FrenchFucntion() {
    applyLanguage({2, &MainMenu::French, "Prétendre", "Revendiquée", 9});
}
void MainMenu::SpanishFucntion() {
    applyLanguage({3, &MainMenu::Spanish, "Reclamación", "Recibido", 9});
}
void MainMenu::GermanFucntion() {
    applyLanguage({4, &MainMenu::German, "Anspruch", "Behauptet", 9});
}
void MainMenu::JapensesFucntion() {
    applyLanguage({5, &MainMenu::Japensese, "請求", "受け取った", 15});
}

}  // namespace kerbside
