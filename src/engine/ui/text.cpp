/*
 * Lists a label's scene fields and picks the size its text is drawn at.
 */
#include "engine/ui/text.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/text/text_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_fit.h"
#include "engine/ui/text_layout.h"

namespace kerbside {

// Defined here because destroying layoutCache_ needs the complete TextLayoutCache, which the
// header only declares.
Text::Text() = default;
Text::~Text() = default;

void Text::reflect(TypeBuilder<Text>& t) {
    reflectGraphic(t);
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize);
    t.field("bestFit", &Text::bestFit);
    t.field("minSize", &Text::minSize);
    t.field("maxSize", &Text::maxSize);
    t.field("alignment", &Text::alignment);
}

int Text::fontSizeUsed() const {
    if (!bestFit) return fontSize;
    const auto* rt = gameObject().getComponent<RectTransform>();
    const auto rect = rt ? rt->canvasRect() : std::nullopt;
    if (!rect) return fontSize;
    // The service can exist without an engine, so both are tested before measuring with real
    // fonts; otherwise the estimate in bestFitFontSize decides. Both paths measure against the
    // rect in canvas units, so the size is in those units too.
    if (auto* system = gameObject().runtime().findService<TextSystem>(); system && system->engine())
        return system->engine()->sizeFor(text, textStyle(*this, system->language()), rect->size());
    return bestFitFontSize(text, rect->size(), minSize, maxSize);
}

}  // namespace kerbside
