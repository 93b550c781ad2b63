/*
 * Holds the text of a typed line, the uncommitted IME composition after it and the clock of the
 * caret's blink. Edits start from text(), which applies the character limit, and restart the blink
 * so the caret shows at once.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/utf8.h"

namespace kerbside {

void InputField::reflect(TypeBuilder<InputField>& t) {
    // Bound to the raw member, so a loaded text may exceed the limit until an edit stores the cut
    // one; readers get it cut by text().
    t.field("text", &InputField::text_);
    t.field("characterLimit", &InputField::characterLimit);
    reflectSelectable(t);
    t.field("onEndEdit", &InputField::onEndEdit);
    t.op("setText", &InputField::setText);
    t.op("endEdit", &InputField::endEdit);
}

std::string InputField::text() const {
    if (characterLimit <= 0) return text_;
    return utf8::truncate(text_, static_cast<std::size_t>(characterLimit));
}

void InputField::setText(const std::string& text) {
    text_ = text;
    text_ = this->text();
}

void InputField::endEdit() {
    if (!isInteractable()) return;
    runBindings(*this, "onEndEdit", onEndEdit, text());
}

void InputField::type(std::string_view utf8) {
    // text() first: a file may have left more than the limit in the field.
    setText(text() + utf8::typedText(utf8));
    // What the IME composed is what it commits now.
    composition_.clear();
    caretFrom_ = now();
}

void InputField::backspace() {
    // Cuts to the limit before removing: with a limit of 3, "abcde" becomes "ab", not "abcd".
    text_ = utf8::withoutLast(text());
    caretFrom_ = now();
}

void InputField::setComposition(std::string_view utf8) {
    composition_ = utf8::typedText(utf8);
    caretFrom_ = now();
}

void InputField::setEditing(bool editing) {
    editing_ = editing;
    composition_.clear();
    caretFrom_ = now();
}

std::string InputField::shownText() const {
    // The limit covers text and composition together, so a full field shows none of what is being
    // composed.
    const std::string shown = text() + composition_;
    if (characterLimit <= 0) return shown;
    return utf8::truncate(shown, static_cast<std::size_t>(characterLimit));
}

bool InputField::caretShown() const {
    if (!editing_) return false;
    const double since = std::max(0.0, now() - caretFrom_);
    // One cycle lasts 1.06 seconds: at 0.6 the caret is off, at 1.1 the remainder is 0.04 and it
    // is on again.
    return std::fmod(since, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
}

double InputField::now() const {
    return runtime().time().unscaledTime();
}

}  // namespace kerbside
