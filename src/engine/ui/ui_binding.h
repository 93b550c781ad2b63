#pragma once
// UiBinding: what a widget does when the player uses it. A binding either calls an
// operation of a component, by the registered names, or shows / hides an object. In a
// scene file bindings are arrays in the widget's fields (Button.onClick,
// Slider.onValueChanged, InputField.onEndEdit), each one of:
//
//   {"target": "#manager", "component": "MyGameManager", "operation": "LoadLevel", "arg": 7}
//   {"target": "#manager", "component": "MainMenu", "operation": "AANextFunc"}
//   {"target": "#pauseWindow", "show": true}
//   {"target": "#pauseWindow", "show": false}
//
// "target" is the object ("#id"). "arg" is optional: an int, a float or a string. A
// call without "arg" passes the widget's own value (a slider's new value as a float, an
// input field's text as a string); an operation that takes no argument ignores it.
// The loader checks each call when the scene is built: the target must have the
// component, the component the operation, and "arg" must suit the operation; a bad
// binding refuses the scene with the object path and the binding's index. Any other key
// is an error, so a misspelt one is caught.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/handle.h"
#include "engine/core/reflect/field_codec.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class Component;
class SceneObject;

struct UiBinding {
    enum class Kind { Call, SetActive };

    static UiBinding call(Handle<SceneObject> target, std::string component, std::string operation,
                          OpArg arg = {});
    static UiBinding setActive(Handle<SceneObject> target, bool show);

    Kind kind = Kind::Call;
    Handle<SceneObject> target;
    std::string component;
    std::string operation;
    // No value: the widget's own value is passed.
    OpArg arg;
    bool show = false;

    // "MyGameManager.LoadLevel(7)" or "show" / "hide", for messages.
    std::string describe() const;
};

// Runs `bindings` in order for `owner`'s `event` (e.g. "onClick"), passing `value` to
// calls without an argument of their own. A binding whose target is gone, whose
// component or operation does not exist, or whose argument does not suit the operation
// logs one error naming the owner's object path, the event and the binding's index, and
// is skipped; the rest still run. What a called operation throws is logged by the
// registry's call, as for any operation.
// False when a binding was skipped (its target or operation is missing) or its operation
// threw; both are logged, and the other bindings still run.
bool runBindings(Component& owner, const char* event, const std::vector<UiBinding>& bindings,
                 const OpArg& value = {});

template <>
struct FieldCodec<UiBinding> {
    static FieldType fieldType() { return {FieldKind::Binding, FieldKind::Binding, {}}; }
    static bool read(UiBinding& out, const nlohmann::json& v, FieldContext& ctx);
    static nlohmann::json write(const UiBinding& b);
    static void copy(UiBinding& dst, const UiBinding& src, const ObjectRemap& remap);
};

}  // namespace kerbside
