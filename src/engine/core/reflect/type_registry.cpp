/*
 * Stores the type descriptions that components build, checks their declared limits, and calls
 * operations by name. A description is checked before it is added, and the maps that hold it are
 * read and written under one shared mutex. A call looks the operation up in the component's type,
 * converts the argument to the kind it takes, then runs it under the runtime's guard; a failed
 * step is logged or returned as false.
 */
#include "engine/core/reflect/type_registry.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/number_text.h"
#include "engine/core/runtime.h"

namespace kerbside {

// The wording carries its article because convertArg puts it straight into a sentence: "takes an
// int, not nothing".
std::string_view argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

// A linear scan in declaration order, so the first of two equal names wins. The pointer goes into
// the type's own vector, and declaring another field can invalidate it.
const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view name) const {
    for (const auto& o : operations_)
        if (o.name == name) return &o;
    return nullptr;
}

namespace reflect_detail {

namespace {

// Enum counts as a number, so an enum field may declare a range.
bool isNumber(FieldKind kind) {
    return kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Enum;
}

}  // namespace

// ensure() runs this after reflect() has returned and before add(), so a type that throws here
// never reaches the registry. The first unsuitable limit ends the check.
void checkDeclarations(const TypeInfo& type) {
    for (const FieldInfo& f : type.fields()) {
        const auto wrong = [&](const std::string& why) {
            throw std::logic_error(type.name() + "." + f.name + ": " + why);
        };
        const FieldLimits& l = f.limits;
        const bool array = f.type.kind == FieldKind::Array;
        if ((l.count || !l.countOf.empty() || !l.indexes.empty() || l.namedFrom) && !array)
            wrong("only an array has a count, an index into another array or named entries");
        if (l.required && !f.type.refers() && !array) wrong("only a reference or an array can be required");
        if (l.namedFrom && !f.type.refers()) wrong("named entries need references");
        // Testing the element kind covers a single number and an array of numbers alike, as the
        // two kinds are equal for anything but an array.
        if ((l.min || l.max) && !isNumber(f.type.element))
            wrong("a range needs a number or an array of numbers");
        // Equal ends pass: a range of 1 to 1 allows just that value.
        if (l.min && l.max && *l.min > *l.max) wrong("the range is empty");
        if (!l.indexedBecause.empty() && !l.count && l.countOf.empty()) wrong("a reason needs a count");
        if (!l.indexes.empty() && f.type.element != FieldKind::Int)
            wrong("only whole numbers index an array");
        // The whole field list exists by now, so a field may name an array that is declared after
        // it.
        for (const std::string* other : {&l.countOf, &l.indexes}) {
            if (other->empty()) continue;
            const FieldInfo* target = type.field(*other);
            if (!target || target->type.kind != FieldKind::Array)
                wrong("\"" + *other + "\" is not an array field of the type");
        }
    }
}

}  // namespace reflect_detail

// ensure() looks the type up and builds its description without holding the lock in between, so
// two threads may both arrive here with one type. The second gets the stored entry back and its
// own copy is dropped.
const TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    std::unique_lock lock(mutex_);
    if (auto it = byType_.find(info->type()); it != byType_.end()) return *it->second;
    // Taken before the move below; the object itself stays where it is on the heap, so the
    // reference and the pointer in byName_ remain good. emplace keeps an existing name, so a
    // second type with the same name is found by type only.
    const TypeInfo& ref = *info;
    byName_.emplace(ref.name(), &ref);
    byType_.emplace(ref.type(), std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    std::shared_lock lock(mutex_);
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    std::shared_lock lock(mutex_);
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

// The order is that of a hash map, so callers can't rely on it. The pointers outlive the lock
// because the registry has no way to remove a type.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::shared_lock lock(mutex_);
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info);
    return out;
}

namespace {
bool parseInt(std::string_view text, std::int32_t& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12" passes, while "12 ", "1.5" and an empty text fail, as
    // does a number too large for 32 bits.
    return ec == std::errc{} && ptr == end;
}
bool parseFloat(std::string_view text, float& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = readDecimal(text.data(), end, out);
    // Infinity and NaN are refused even when they parse.
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}
}  // namespace

// On failure `out` is left as it was and `error` holds the message. Text is parsed for a number
// operation and an int widens to a float, but a float is never cut down to an int or written as
// text.
bool convertArg(const OperationInfo& op, const OpArg& arg, OpArg& out, std::string& error) {
    const auto fail = [&](const std::string& given) {
        error = "operation \"" + op.name + "\" takes " + std::string(argKindName(op.arg)) + ", not " + given;
        return false;
    };
    switch (op.arg) {
        case ArgKind::None:
            // Like a button binding, an argument given to an operation that takes none is ignored.
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            if (auto* i = std::get_if<std::int32_t>(&arg)) {
                out = *i;
                return true;
            }
            if (auto* s = std::get_if<std::string>(&arg)) {
                std::int32_t v;
                if (parseInt(*s, v)) {
                    out = v;
                    return true;
                }
                return fail("the text \"" + *s + "\"");
            }
            return fail(std::holds_alternative<float>(arg) ? "a float" : "nothing");
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&arg)) {
                out = *f;
                return true;
            }
            if (auto* i = std::get_if<std::int32_t>(&arg)) {
                // Above 2^24 a float can't hold every int, so 16777217 arrives as 16777216.
                out = static_cast<float>(*i);
                return true;
            }
            if (auto* s = std::get_if<std::string>(&arg)) {
                float v;
                if (parseFloat(*s, v)) {
                    out = v;
                    return true;
                }
                return fail("the text \"" + *s + "\"");
            }
            return fail("nothing");
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&arg)) {
                out = *s;
                return true;
            }
            if (auto* i = std::get_if<std::int32_t>(&arg)) {
                out = std::to_string(*i);
                return true;
            }
            return fail(std::holds_alternative<float>(arg) ? "a float" : "nothing");
    }
    // Reached only when op.arg holds none of the listed kinds.
    return fail("an unknown value");
}

bool callOperation(Component& component, std::string_view operation, const OpArg& arg) {
    Runtime& runtime = component.runtime();
    const OperationInfo* op = component.typeInfo().operation(operation);
    if (!op) {
        runtime.log().error(component.typeName() + " on " + component.gameObject().path() +
                            " has no operation \"" + std::string(operation) + "\"");
        return false;
    }
    // After conversion this holds the very alternative that the operation's wrapper takes out with
    // std::get, which would throw on any other.
    OpArg converted;
    std::string error;
    if (!convertArg(*op, arg, converted, error)) {
        runtime.log().error(component.typeName() + " on " + component.gameObject().path() + ": " + error);
        return false;
    }
    // Cleared just before the call and set again after it, so an exception that leaves the
    // operation makes the result false. For an operation that returns a TimedSequence, true means
    // the sequence was handed to startSequence, not that it has finished.
    bool ok = true;
    runtime.guard(component, op->name.c_str(), [&] {
        ok = false;
        op->call(component, converted);
        ok = true;
    });
    return ok;
}

}  // namespace kerbside
