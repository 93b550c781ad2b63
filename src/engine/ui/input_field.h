#pragma once
// InputField: a line of text the player types. Scene fields "text", "characterLimit"
// (0: no limit; counted in characters, so a limit of 10 holds ten CJK characters),
// "interactable" and "onEndEdit" (bindings, see ui_binding.h; a call without its own
// "arg" receives the text as a string). Operations "setText" (string) and "endEdit".
//
// A tap on the field, or Enter or the pad's A on it when the keys framed it, makes it
// the field being edited (TextEntry, text_entry.h: one at a time). While it is, typed
// text goes on at the end as whole characters up to the limit (invalid UTF-8 and control
// characters are dropped), Backspace takes off the last whole character, and an IME's
// composition is shown after the text, uncommitted, until the IME commits or drops it.
// The field shows a caret after what it shows, blinking on unscaled time so it blinks in
// a slowed game too. Enter, the pad's A, Escape, B or a tap anywhere else ends the edit
// and runs onEndEdit once.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect/type_registry.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"

namespace kerbside {

class InputField : public Selectable {
  public:
    static constexpr const char* kTypeName = "InputField";
    static void reflect(TypeBuilder<InputField>& t);

    // The caret is on for this long, then off as long.
    static constexpr double kCaretBlinkSeconds = 0.53;

    int characterLimit = 0;
    std::vector<UiBinding> onEndEdit;

    // Never longer than the limit, whatever a file or a script wrote into the field.
    std::string text() const;
    // Cut to the limit on a character boundary.
    void setText(const std::string& text);
    // The player is done editing: runs onEndEdit with the text, unless the field is not
    // interactable, inactive or switched off.
    void endEdit();

    // Typed text, at the end: the characters that fit under the limit, whole.
    void type(std::string_view utf8);
    // Takes off the last character.
    void backspace();
    // What an IME is composing (empty: nothing), shown after the text, never committed.
    void setComposition(std::string_view utf8);
    const std::string& composition() const { return composition_; }

    // Being edited now (TextEntry starts and stops it).
    bool editing() const { return editing_; }
    void setEditing(bool editing);
    // What the field shows: the text and, while composing, the composition after it.
    std::string shownText() const;
    // The caret is drawn now: the field is being edited and the blink is on.
    bool caretShown() const;

  private:
    double now() const;

    std::string text_;
    std::string composition_;
    bool editing_ = false;
    double caretFrom_ = 0;  // the blink starts on from here: each keystroke shows it
};

}  // namespace kerbside
