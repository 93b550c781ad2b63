#include "engine/ui/input_field.h"

#include "engine/ui/utf8.h"

namespace kerbside {

void InputField::reflect(TypeBuilder<InputField>& t) {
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

}  // namespace kerbside
