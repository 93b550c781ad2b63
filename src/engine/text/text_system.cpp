/*
 * Builds the text engine from the fonts discovered at construction, and replaces it whole whenever
 * useFonts supplies another set.
 */
#include "engine/text/text_system.h"

#include "engine/core/runtime.h"

namespace kerbside {

TextSystem::TextSystem(Runtime& runtime) : runtime_(runtime) {
    useFonts(FontSet::discover(runtime.log()));
}

void TextSystem::useFonts(FontSet fonts) {
    // Dropped first, so an empty set leaves engine() null; pointers taken from engine() earlier
    // dangle afterwards.
    engine_.reset();
    if (fonts.empty()) {
        if (!warned_)
            runtime_.log().warning(
                "Text: no font found; text is sized by the headless estimate and cannot be drawn");
        warned_ = true;
        return;
    }
    engine_ = std::make_unique<text::TextEngine>(std::move(fonts));
}

void setTextLanguage(Runtime& runtime, std::string code) {
    if (auto* system = runtime.findService<TextSystem>()) system->setLanguage(std::move(code));
}

}  // namespace kerbside
