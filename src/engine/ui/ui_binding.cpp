/*
 * Runs the actions attached to widget events and converts them to and from scene JSON. A binding
 * either shows or hides its target object or calls a named operation on one of its components.
 * Reading looks up the component and operation through findCall and tries out a given argument, so
 * bad names are refused at load; runBindings repeats the lookup at every event, since the target
 * may have changed by then. An argument left out stays empty through reading and writing, and is
 * filled with the event's value when the binding runs.
 */
#include "engine/ui/ui_binding.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

// Checks nothing: a wrong component or operation name given here comes to light as a logged error
// when runBindings reaches the binding.
UiBinding UiBinding::call(Handle<SceneObject> target, std::string component, std::string operation,
                          OpArg arg) {
    UiBinding b;
    b.kind = Kind::Call;
    b.target = target;
    b.component = std::move(component);
    b.operation = std::move(operation);
    b.arg = std::move(arg);
    return b;
}

UiBinding UiBinding::setActive(Handle<SceneObject> target, bool show) {
    UiBinding b;
    b.kind = Kind::SetActive;
    b.target = target;
    b.show = show;
    return b;
}

namespace {

// The argument as messages show it: 3 gives (3), and a string is quoted and escaped by the JSON
// dump. With no argument there are no brackets either, leaving just the component and operation
// names.
std::string describeArg(const OpArg& arg) {
    if (const auto* i = std::get_if<std::int32_t>(&arg)) return "(" + std::to_string(*i) + ")";
    if (const auto* f = std::get_if<float>(&arg)) return "(" + nlohmann::json(*f).dump() + ")";
    if (const auto* s = std::get_if<std::string>(&arg)) return "(" + nlohmann::json(*s).dump() + ")";
    return "";
}

// The component and operation a call names; null with `why` set when either is missing.
const OperationInfo* findCall(const UiBinding& b, SceneObject& target, Component*& component,
                              std::string& why) {
    const TypeInfo* type = target.runtime().types().find(b.component);
    if (!type) {
        why = "there is no component type \"" + b.component + "\"";
        return nullptr;
    }
    // Set even when the operation then turns out to be missing, so callers must test the returned
    // operation and not this pointer.
    component = target.getComponent(*type);
    if (!component) {
        why = target.path() + " has no " + b.component + " component";
        return nullptr;
    }
    const OperationInfo* op = type->operation(b.operation);
    if (!op) why = b.component + " has no operation \"" + b.operation + "\"";
    return op;
}

}  // namespace

std::string UiBinding::describe() const {
    if (kind == Kind::SetActive) return show ? "show" : "hide";
    return component + "." + operation + describeArg(arg);
}

bool runBindings(Component& owner, const char* event, const std::vector<UiBinding>& bindings,
                 const OpArg& value) {
    // A binding may change the list, or hide or destroy its owner: work from copies.
    Runtime& runtime = owner.runtime();
    // Built before the first binding runs, since the owner may be gone by the time an error needs
    // it. Messages continue it with the binding's place in the list, such as onValueChanged[0] for
    // the first.
    const std::string where = owner.typeName() + " on " + owner.gameObject().path() + ": " + event;
    const std::vector<UiBinding> todo = bindings;
    bool allRan = true;
    for (std::size_t i = 0; i < todo.size(); ++i) {
        const UiBinding& b = todo[i];
        // Logs the reason and marks the run as failed, but does not stop it: later bindings still
        // get their turn.
        const auto skip = [&](const std::string& why) {
            runtime.log().error(where + "[" + std::to_string(i) + "] " + b.describe() + ": " + why +
                                "; skipped");
            allRan = false;
        };
        // Looked up when the binding's turn comes, so a target destroyed by an earlier binding in
        // the list is reported instead of used.
        SceneObject* target = b.target.get();
        if (!target) {
            skip("its target object is missing or destroyed");
            continue;
        }
        if (b.kind == UiBinding::Kind::SetActive) {
            target->setActive(b.show);
            continue;
        }
        Component* component = nullptr;
        std::string why;
        const OperationInfo* op = findCall(b, *target, component, why);
        // The binding's own argument wins. When a slider moves to 0.5, a binding without one is
        // given 0.5, while a binding with 3 is given 3.
        const OpArg& given = std::holds_alternative<std::monostate>(b.arg) ? value : b.arg;
        OpArg converted;
        // When the operation is missing, convertArg is not reached, so the reason from findCall is
        // the one logged.
        if (!op || !convertArg(*op, given, converted, why)) {
            skip(why);
            continue;
        }
        if (!callOperation(*component, b.operation, converted)) allRan = false;
    }
    return allRan;
}

// ---- scene files ------------------------------------------------------------

namespace {

bool readArg(const nlohmann::json& v, OpArg& out, FieldContext& ctx) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Unsigned numbers are tested as 64-bit unsigned: read as signed, 18446744073709551615
        // would become -1 and pass. 3000000000 is refused as well, being above 2147483647.
        const bool fits = v.is_number_unsigned() ? std::in_range<std::int32_t>(v.get<std::uint64_t>())
                                                 : std::in_range<std::int32_t>(v.get<std::int64_t>());
        if (!fits) return ctx.fail("\"arg\" " + v.dump() + " is out of the range of an int");
        out = static_cast<std::int32_t>(v.get<std::int64_t>());
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Tested as a double before narrowing: 1e39 is finite as a double but beyond the largest
        // float, about 3.4e38.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            return ctx.fail("\"arg\" " + v.dump() + " is not a finite float");
        out = static_cast<float>(d);
        return true;
    }
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    return ctx.fail("\"arg\" must be an int, a float or a string, found " + codec_detail::jsonKind(v));
}

bool readName(const nlohmann::json& v, const char* key, std::string& out, FieldContext& ctx) {
    if (!v.contains(key)) return ctx.fail(std::string("a call binding needs \"") + key + "\"");
    // The type is tested first because get throws on a value that is not a string.
    if (!v[key].is_string() || v[key].get<std::string>().empty())
        return ctx.fail(std::string("\"") + key + "\" must be a non-empty string");
    out = v[key].get<std::string>();
    return true;
}

}  // namespace

bool FieldCodec<UiBinding>::read(UiBinding& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_object())
        return ctx.fail("a binding must be a JSON object {\"target\": ..., ...}, found " +
                        codec_detail::jsonKind(v));
    // Refusing unknown keys makes a misspelt "arg" an error; otherwise the binding would load and
    // quietly take the widget's value.
    for (const auto& [key, value] : v.items())
        if (key != "target" && key != "show" && key != "component" && key != "operation" && key != "arg")
            return ctx.fail("unknown binding key \"" + key + "\"");
    if (!v.contains("target") || !v["target"].is_string())
        return ctx.fail("a binding needs a \"target\" object reference \"#id\"");
    SceneObject* target = ctx.resolveObject(v["target"].get<std::string>());
    if (!target) return false;

    // Filled in locally and moved to out only on success, so a refused binding leaves out as it
    // was.
    UiBinding b;
    b.target = target->handle();
    // The key's presence, not its value, picks the kind: "show": false is still a show/hide
    // binding, one that hides.
    if (v.contains("show")) {
        if (!v["show"].is_boolean()) return ctx.fail("\"show\" must be true or false");
        if (v.contains("component") || v.contains("operation") || v.contains("arg"))
            return ctx.fail("a show/hide binding takes no \"component\", \"operation\" or \"arg\"");
        b.kind = UiBinding::Kind::SetActive;
        b.show = v["show"].get<bool>();
        out = std::move(b);
        return true;
    }
    if (!readName(v, "component", b.component, ctx) || !readName(v, "operation", b.operation, ctx))
        return false;
    if (v.contains("arg") && !readArg(v["arg"], b.arg, ctx)) return false;
    // Checked now, so that a misspelt name refuses the scene instead of failing on a
    // click. Without "arg" the widget supplies the value, so only a given one is checked.
    Component* component = nullptr;
    std::string why;
    const OperationInfo* op = findCall(b, *target, component, why);
    // Only a trial: the result is dropped and b.arg keeps the type read from the file, to be
    // converted again by runBindings at each event.
    OpArg converted;
    // A missing operation counts as fine here so that convertArg never gets a null; the next test
    // catches it.
    const bool argOk =
        !op || std::holds_alternative<std::monostate>(b.arg) || convertArg(*op, b.arg, converted, why);
    if (!op || !argOk) return ctx.fail(b.describe() + " on " + v["target"].get<std::string>() + ": " + why);
    out = std::move(b);
    return true;
}

nlohmann::json FieldCodec<UiBinding>::write(const UiBinding& b) {
    nlohmann::json out = {{"target", codec_detail::writeObject(b.target)}};
    if (b.kind == UiBinding::Kind::SetActive) {
        // Returns before the call keys are added, because read refuses them next to "show".
        out["show"] = b.show;
        return out;
    }
    out["component"] = b.component;
    out["operation"] = b.operation;
    // An empty argument writes no "arg" key, so the binding reads back as one that takes the
    // widget's value.
    if (const auto* i = std::get_if<std::int32_t>(&b.arg))
        out["arg"] = *i;
    else if (const auto* f = std::get_if<float>(&b.arg))
        out["arg"] = *f;
    else if (const auto* s = std::get_if<std::string>(&b.arg))
        out["arg"] = *s;
    return out;
}

// Everything is copied as it is except the target, which goes through the remap so that a copied
// binding can point at the copied object.
void FieldCodec<UiBinding>::copy(UiBinding& dst, const UiBinding& src, const ObjectRemap& remap) {
    dst = src;
    dst.target = codec_detail::remapObject(src.target, remap);
}

}  // namespace kerbside
