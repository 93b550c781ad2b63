#pragma once
// BindingText: shows which keys, or which pad controls, are bound to one control of the
// player's layout ("W, Up"; "RightTrigger"), on a Text of its own object, written each
// time it is shown, so the pause window's help always tells the layout in force, remapped
// or not. `device` is "keyboard" or "gamepad"; `control` is a driving control ("gas", "brake", "steerLeft",
// "steerRight", "handbrake", "gearUp", "gearDown", "gearReverse") or an action ("engine", "belt", ...,
// kActionNames); one the layout does not have is a configuration error, logged once.
// Key and button names are the same in every language, so the text is not translated.

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/input/drive_bindings.h"

namespace kerbside {

class BindingText : public Component {
  public:
    static constexpr const char* kTypeName = "BindingText";
    static void reflect(TypeBuilder<BindingText>& t);

    std::string control;
    std::string device = "keyboard";

    void onEnable() override { refresh(); }
    // Writes the layout in force now (the Controls panel calls it after a remap).
    void refresh();

  private:
    bool reported_ = false;
};

// The words for `control` on the keyboard or the pad under `bindings` ("-" when nothing
// is bound there); empty when there is no such control.
std::string describeBinding(const DriveBindings& bindings, const std::string& control, bool keyboard);

}  // namespace kerbside
