#pragma once
// The run's text engine, as a runtime service: runtime.service<TextSystem>() looks the
// fonts up once. With fonts, every Text widget's best fit measures with them (see
// ui/text.h); without any (a machine with no fonts installed), the service says so once
// in the log and widgets keep the headless estimate. Headless runs that never ask for
// the service measure by the estimate too, so the game's tests do not depend on the
// fonts a machine has.
//
// `language` is the display language the game shows ("en", "zh", "fr", "es", "de",
// "ja"); it picks the Chinese or Japanese forms of the ideographs both write. The game's
// language operations set it through setTextLanguage.

#include <memory>
#include <string>

#include "engine/text/text_engine.h"

namespace kerbside {

class Runtime;

class TextSystem {
  public:
    explicit TextSystem(Runtime& runtime);

    // Draws with these fonts from now on instead of fontconfig's (tests, other
    // platforms); an empty set leaves the widgets on the estimate.
    void useFonts(FontSet fonts);

    // Null when no font was found.
    text::TextEngine* engine() { return engine_.get(); }

    const std::string& language() const { return language_; }
    void setLanguage(std::string code) { language_ = std::move(code); }

  private:
    Runtime& runtime_;
    bool warned_ = false;
    std::unique_ptr<text::TextEngine> engine_;
    std::string language_;
};

// Tells the run's text engine, if there is one, which language the game now shows; it
// starts no engine.
void setTextLanguage(Runtime& runtime, std::string code);

}  // namespace kerbside
