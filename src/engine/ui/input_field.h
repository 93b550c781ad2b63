#pragma once
// InputField: a line of text the player types. Scene fields "text", "characterLimit"
// (0: no limit; counted in characters, so a limit of 10 holds ten CJK characters),
// "interactable" and "onEndEdit" (bindings, see ui_binding.h; a call without its own
// "arg" receives the text as a string). Operations "setText" (string) and "endEdit".

#include <string>
#include <vector>

#include "engine/core/reflect/type_registry.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"

namespace kerbside {

class InputField : public Selectable {
  public:
    static constexpr const char* kTypeName = "InputField";
    static void reflect(TypeBuilder<InputField>& t);

    int characterLimit = 0;
    std::vector<UiBinding> onEndEdit;

    // Never longer than the limit, whatever a file or a script wrote into the field.
    std::string text() const;
    // Cut to the limit on a character boundary.
    void setText(const std::string& text);
    // The player is done editing: runs onEndEdit with the text, unless the field is not
    // interactable, inactive or switched off.
    void endEdit();

  private:
    std::string text_;
};

}  // namespace kerbside
