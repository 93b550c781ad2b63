#pragma once
// What the registry knows about one reflected field: its name, its kind (and, for an
// array, its element's kind and the component or asset type it refers to), how it is
// read, written and copied, and the limits the scene content must keep. The scene check
// that runs when a scene wakes (field_check.h) and the scene builder's checks are both
// worked out from these declarations, so a field is described in one place only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kerbside {

class Component;
class FieldContext;
struct ObjectRemap;

enum class FieldKind {
    Bool,
    Int,
    Float,
    Enum,
    String,
    Vec2,
    Vec3,
    Vec4,
    Rotation,
    Color,
    Object,     // a reference to a scene object
    Component,  // a reference to a component of `FieldType::target` on an object
    Asset,      // a shared asset of kind `FieldType::target`
    Binding,    // a widget's call of an operation, or its show / hide of an object
    Keyframe,
    Array,  // of `FieldType::element`
};

// A field's kind, with what an array holds and what a reference refers to.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    FieldKind element = FieldKind::Int;  // the kind itself for anything but an array
    std::string target;                  // the component type or asset kind referred to

    // What the scene file writes: "int", "ref:Text", "array<object>", "asset:clip", ...
    std::string name() const;
    // The field, or (for an array) each of its entries, refers to an object, a component
    // or an asset.
    bool refers() const;
};

std::string_view kindName(FieldKind kind);

// The sizes and values the content must keep. Everything is optional: a field declares
// only what the game relies on.
struct FieldLimits {
    // A reference that must be filled in (for an array, every entry of it).
    bool required = false;
    // The array holds exactly this many entries in the built scene.
    std::optional<std::size_t> count;
    // Set when the component indexes every one of `count` entries (or one per entry of
    // `countOf`): a shorter array is reported, with this reason, when its scene wakes.
    std::string indexedBecause;
    // The array has one entry per entry of this other array field of the same type.
    std::string countOf;
    // Each entry is an index into this other array field (a "group" number, ...).
    std::string indexes;
    std::string indexNoun;
    // A number, or every number of an array, lies within this closed range.
    std::optional<double> min, max;
    // Entry i refers to an object named `namedFrom + i` (buttons that carry their level).
    std::optional<long> namedFrom;
};

// A number as the checks quote it: 1.5, 1, 0.1 (six significant digits).
std::string numberText(double value);
// "0 to 1" for a declared range; an open end reads as "any".
std::string rangeText(const FieldLimits& limits);

struct FieldInfo {
    std::string name;
    FieldType type;
    // The same as type.name(): the field's type as the scene file writes it.
    std::string typeName;
    FieldLimits limits;
    std::function<bool(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(Component&, const Component&, const ObjectRemap&)> copy;
    // Where the field lives inside a component of its type; null for a field read and
    // written through a getter and a setter. Log lines name a field by finding it here.
    std::function<const void*(const Component&)> address;
};

}  // namespace kerbside
