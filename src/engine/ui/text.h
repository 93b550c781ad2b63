#pragma once
// Text: a label in any script (Latin, Cyrillic, CJK; Arabic is shaped right-to-left when
// drawn). With best fit on, the size drawn is the largest from minSize to maxSize at
// which the whole text fits its rect (see text_fit.h); with it off, fontSize.
//
// Scene fields: "text", "fontSize", "color", "bestFit", "minSize", "maxSize",
// "alignment" (TextAlignment as its number, 0 = upper left ... 8 = lower right), "font"
// (the font's name in the content; empty for the default) and "raycastTarget".

#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace kerbside {

struct TextLayoutCache;
namespace text {
class TextEngine;
struct TextLayout;
}  // namespace text

enum class TextAlignment : int {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    static constexpr const char* kTypeName = "Text";
    static void reflect(TypeBuilder<Text>& t);

    Text();
    ~Text() override;

    std::string text;
    std::string font;
    int fontSize = 14;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    TextAlignment alignment = TextAlignment::UpperLeft;

    // The size the text is drawn at. Best fit needs the widget's rect: without a
    // RectTransform on a canvas, fontSize is used as it is. It measures with the
    // runtime's text engine (text/text_system.h) when there is one with fonts, else by
    // the headless estimate of text_fit.h.
    int fontSizeUsed() const;

  private:
    friend const text::TextLayout& cachedLayout(const Text&, text::TextEngine&, const std::string&,
                                                const Rect&, float);
    // The last layout drawn and what it was made from (text_layout.h).
    mutable std::unique_ptr<TextLayoutCache> layoutCache_;
};

}  // namespace kerbside
