/*
 * Tracks the one field being edited through a handle, and starts and stops the platform's text
 * input around the edit. Clicks lead to begin or end, which close an edit with endEdit, while an
 * end-of-frame hook closes one whose field has gone or stopped taking input. Typed text reaches
 * the field only through editing().
 */
#include "engine/ui/text_entry.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

TextEntry::TextEntry(Runtime& runtime) : runtime_(runtime) {
    runtime_.addEndOfFrameHook([this] { dropGoneField(); });
}

InputField* TextEntry::editing() const {
    InputField* field = field_.get();
    return field && field->isInteractable() ? field : nullptr;
}

void TextEntry::clicked(Selectable* target) {
    if (auto* field = dynamic_cast<InputField*>(target); field && field->isInteractable()) {
        begin(*field);
        return;
    }
    end();
}

void TextEntry::begin(InputField& field) {
    // A second click on the same field leaves its edit running.
    if (editing() == &field) return;
    end();
    field_ = handleOf(field);
    field.setEditing(true);
    if (!platform_.start) return;
    const auto* rect = field.gameObject().getComponent<RectTransform>();
    const std::optional<Rect> onScreen = rect ? rect->screenRect() : std::nullopt;
    platform_.start(onScreen.value_or(Rect{}));
    platformOn_ = true;
}

void TextEntry::end() {
    // Read first: a usable field makes dropGoneField do nothing, while an unusable one is cleaned
    // up there and end stops short of endEdit.
    InputField* field = editing();
    dropGoneField();
    if (!field) return;
    field_ = nullptr;
    field->setEditing(false);
    stopPlatform();
    // Last: a binding may start another edit or unload the scene.
    field->endEdit();
}

void TextEntry::type(std::string_view utf8) {
    if (InputField* field = editing()) field->type(utf8);
}

void TextEntry::compose(std::string_view utf8) {
    if (InputField* field = editing()) field->setComposition(utf8);
}

void TextEntry::backspace() {
    if (InputField* field = editing()) field->backspace();
}

void TextEntry::dropGoneField() {
    // A destroyed field leaves a null handle, so platformOn_ is what shows that its text input
    // still has to be stopped.
    if (!field_.get() && !platformOn_) return;
    if (editing()) return;
    if (InputField* field = field_.get()) field->setEditing(false);
    field_ = nullptr;
    stopPlatform();
}

void TextEntry::stopPlatform() {
    if (!platformOn_) return;
    platformOn_ = false;
    if (platform_.stop) platform_.stop();
}

}  // namespace kerbside
