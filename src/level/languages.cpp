// The driving scene's six languages. Every language has ready-made objects (panels and
// signs written in it), a selection mark and the texts of the shared widgets; choosing
// one shows its set, hides the other five and saves the choice for the menu and the next
// lesson. The scene is built in English, so English needs no call at wake-up.

#include <array>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/preference_store.h"
#include "engine/text/text_system.h"
#include "engine/ui/text.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

using M = MyGameManager;

// In "WLanguage" order: English, Chinese, French, Spanish, Russian, Arabic.
struct Language {
    M::ObjectRef M::*mark;
    M::ObjectList M::*objects;
    std::vector<std::string> M::*texts;
};

const std::array<Language, 6> kLanguages{{
    {&M::englishLight, &M::english, &M::EnglishSTT},
    {&M::chineseLigth, &M::chinese, &M::ChineseSTT},
    {&M::frenchLight, &M::french, &M::FrenchSTT},
    {&M::spanishLight, &M::spanish, &M::SpanishSTT},
    {&M::russianLight, &M::russian, &M::RussianSTT},
    {&M::arabicLight, &M::arabic, &M::ArabicSTT},
}};

}  // namespace

void MyGameManager::chooseLanguage(int language) {
    const Language& chosen = kLanguages[static_cast<std::size_t>(language)];
    for (std::size_t n = 0; n < kLanguages.size(); ++n)
        setShown(this->*kLanguages[n].mark, n == static_cast<std::size_t>(language));

    const std::vector<std::string>& texts = this->*chosen.texts;
    for (std::size_t k = 0; k < ScoreTellerText.size(); ++k) {
        const std::string where = "ScoreTellerText[" + std::to_string(k) + "]";
        if (k >= texts.size()) {
            configError(fieldName(&texts) + " has no entry " + std::to_string(k) + " for " + where +
                        "; it keeps its text");
        } else if (Text* widget = ScoreTellerText[k].get()) {
            widget->text = texts[k];
        } else {
            configError(where + " is not set");
        }
    }

    // Walked in language order, so an object listed twice ends as the later list says.
    for (std::size_t n = 0; n < kLanguages.size(); ++n) {
        const ObjectList& objects = this->*kLanguages[n].objects;
        for (std::size_t i = 0; i < objects.size(); ++i)
            setEntryShown(objects, static_cast<std::int32_t>(i), n == static_cast<std::size_t>(language));
    }
    keys::set(runtime().prefs(), keys::WLanguage, static_cast<std::int32_t>(language));
    // Ideographs Chinese and Japanese share are drawn in the chosen language's forms.
    setTextLanguage(runtime(), keys::languageCode(language));
}

void MyGameManager::EnglishFucntion() {
    chooseLanguage(0);
}
void MyGameManager::chineseFucntion() {
    chooseLanguage(1);
}
void MyGameManager::frenchFucntion() {
    chooseLanguage(2);
}
void MyGameManager::spanishFucntion() {
    chooseLanguage(3);
}
void MyGameManager::russianFucntion() {
    chooseLanguage(4);
}
void MyGameManager::arabicFucntion() {
    chooseLanguage(5);
}

}  // namespace kerbside
