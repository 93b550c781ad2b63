// The scenario commands that act on or look at one scene object: call, set, activate,
// print and the active and field expects.

#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "app/value_match.h"
#include "engine/core/runtime.h"

namespace kerbside {

namespace {

// Object references in a field value use the script's own names (#id, /path, tag:,
// name:), resolved against the loaded scenes.
class ScriptFieldContext final : public FieldContext {
  public:
    explicit ScriptFieldContext(Runtime& runtime) : runtime_(runtime) {}
    // A reference that cannot be parsed or found is noted with fail() and answered with null; the
    // steps below take the text from error() when the field's reader reports failure.
    SceneObject* resolveObject(const std::string& reference) override {
        std::string error;
        const std::optional<ObjectName> name = parseObjectName(reference, error);
        if (!name) {
            fail(error);
            return nullptr;
        }
        SceneObject* object = findObject(runtime_, *name);
        if (!object) fail(notFound(runtime_, *name));
        return object;
    }
    AssetLibrary& assets() override { return runtime_.assets(); }

  private:
    Runtime& runtime_;
};

// An object's component of a named type, or why there is none.
struct Found {
    // Set as soon as the object is found, so it can be non-null while `component` is null; callers
    // test the component.
    SceneObject* object = nullptr;
    Component* component = nullptr;
    std::string error;
};

// Checks object, type and component in that order, and the first one missing decides the error.
Found findComponent(Runtime& runtime, const ObjectName& name, const std::string& typeName) {
    Found found;
    found.object = findObject(runtime, name);
    if (!found.object) {
        found.error = notFound(runtime, name);
        return found;
    }
    // Looking the type up first tells a misspelt type name from a real type that this object
    // lacks.
    const TypeInfo* type = runtime.types().find(typeName);
    if (!type) {
        found.error = "there is no component type \"" + typeName + "\"";
        return found;
    }
    found.component = found.object->getComponent(*type);
    if (found.component) return found;
    std::string has;
    // Lists what the object does have, as in "it has A, B", to help correct the script.
    for (const auto& c : found.object->components()) has += (has.empty() ? "" : ", ") + c->typeName();
    found.error = found.object->path() + " has no " + typeName + " component (it has " +
                  (has.empty() ? "none" : has) + ")";
    return found;
}

// The field as well, for set, print and expect field.
struct FoundField : Found {
    // Null whenever the object, the component or the field is missing, with `error` set in each
    // case, so callers need to test only this.
    const FieldInfo* field = nullptr;
};

// The result of findComponent fills the base part, error included, and is returned as it is when
// there is no component to search for the field.
FoundField findField(Runtime& runtime, const ObjectName& name, const MemberName& member) {
    FoundField found{findComponent(runtime, name, member.component)};
    if (!found.component) return found;
    found.field = found.component->typeInfo().field(member.member);
    if (!found.field) found.error = member.component + " has no field \"" + member.member + "\"";
    return found;
}

std::string label(const MemberName& member, const SceneObject& object) {
    return member.component + "." + member.member + " of " + object.path();
}

// The order of the tests matters: an object whose own switch is on but which is not active in the
// hierarchy must have a parent that is off.
std::string activity(const SceneObject& object) {
    if (object.activeInHierarchy()) return object.path() + " is active";
    if (object.activeSelf()) return object.path() + " is switched on but inactive: a parent is switched off";
    return object.path() + " is inactive";
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::Call& s) {
    const Found found = findComponent(ctx.runtime, s.object, s.operation.component);
    if (!found.component) return StepOutcome::failed(found.error);
    // A call without an argument passes a default OpArg, which keeps it apart from a call given an
    // empty text.
    const OpArg arg = s.arg ? OpArg(*s.arg) : OpArg();
    const std::string what = s.operation.component + "." + s.operation.member + " on " + found.object->path();
    if (!callOperation(*found.component, s.operation.member, arg)) {
        // callOperation only says that it failed, so the reason is taken from the last log entry,
        // read before anything else can log; it may be empty.
        const std::string why = ctx.log.last();
        return StepOutcome::failed(what + " failed" + (why.empty() ? "" : ": " + why));
    }
    return StepOutcome::done("called " + what + (s.arg ? " with \"" + *s.arg + "\"" : ""));
}

// The message shows the value written back from the component, not the script's text, so it tells
// what the field now holds.
StepOutcome runStep(StepContext& ctx, const step::SetField& s) {
    const FoundField found = findField(ctx.runtime, s.object, s.field);
    if (!found.field) return StepOutcome::failed(found.error);
    ScriptFieldContext fields(ctx.runtime);
    if (!found.field->read(*found.component, s.value, fields))
        return StepOutcome::failed(s.field.component + "." + fields.error());
    return StepOutcome::done(label(s.field, *found.object) +
                             " := " + showValue(found.field->write(*found.component)));
}

// The step succeeds even when the object stays hidden under a switched-off parent; the message
// then says so.
StepOutcome runStep(StepContext& ctx, const step::Activate& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    object->setActive(s.active);
    return StepOutcome::done(activity(*object));
}

StepOutcome runStep(StepContext& ctx, const step::ExpectActive& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    // What the player sees: an object under a hidden parent is hidden.
    return StepOutcome::check(object->activeInHierarchy() == s.active, activity(*object));
}

StepOutcome runStep(StepContext& ctx, const step::ExpectField& s) {
    const FoundField found = findField(ctx.runtime, s.object, s.field);
    if (!found.field) return StepOutcome::failed(found.error);
    // The expected value goes through the field's own reader and writer first, so that
    // "#ff0000" matches a colour, [0, 90, 0] a rotation and "#window" an object.
    std::unique_ptr<Component> scratch = found.component->typeInfo().create();
    // The expected value is read into the scratch component, so the component under test keeps its
    // own value. Object references in it are still looked up in the loaded scenes.
    ScriptFieldContext fields(ctx.runtime);
    // A value the field cannot read fails with its own message, apart from a readable value that
    // merely differs.
    if (!found.field->read(*scratch, s.value, fields))
        return StepOutcome::failed("the expected value does not suit " + s.field.component + "." +
                                   fields.error());
    const nlohmann::json expected = found.field->write(*scratch);
    // Both sides come from the same writer, so they are compared in the same form.
    const nlohmann::json seen = found.field->write(*found.component);
    const bool held = sameValue(seen, expected);
    return StepOutcome::check(held, label(s.field, *found.object) + " is " + showValue(seen) +
                                        (held ? "" : ", expected " + showValue(expected)));
}

// Fails only when the object, component or field is missing; the value itself is not judged.
StepOutcome runStep(StepContext& ctx, const step::Print& s) {
    const FoundField found = findField(ctx.runtime, s.object, s.field);
    if (!found.field) return StepOutcome::failed(found.error);
    return StepOutcome::done(label(s.field, *found.object) + " = " +
                             showValue(found.field->write(*found.component)));
}

}  // namespace kerbside
