/*
 * Produces the readable names of field types and the text for numbers and ranges, and tells which
 * fields hold references. A FieldType names itself from its kind, or for an array from its element
 * kind, adding the target where the kind has one.
 */
#include "engine/core/reflect/field_info.h"

#include <sstream>

namespace kerbside {

std::string_view kindName(FieldKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new kind. A value outside the enum gives "?".
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::Color:
            return "color";
        case FieldKind::Object:
            return "object";
        case FieldKind::Component:
            return "ref";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::Binding:
            return "binding";
        case FieldKind::Keyframe:
            return "keyframe";
        case FieldKind::Array:
            return "array";
    }
    return "?";
}

namespace {

// Only component and asset kinds show their target, as in "ref:" or "asset:" followed by it.
std::string single(FieldKind kind, const std::string& target) {
    if (kind == FieldKind::Component || kind == FieldKind::Asset)
        return std::string(kindName(kind)) + ":" + target;
    return std::string(kindName(kind));
}

bool isReference(FieldKind kind) {
    return kind == FieldKind::Object || kind == FieldKind::Component || kind == FieldKind::Asset;
}

}  // namespace

std::string FieldType::name() const {
    // An array of floats is "array<float>"; an array of arrays is just "array<array>".
    if (kind == FieldKind::Array) return "array<" + single(element, target) + ">";
    return single(kind, target);
}

std::string numberText(double value) {
    std::ostringstream out;
    // The stream's default of six significant digits suits messages, not storage: 1234567 becomes
    // "1.23457e+06".
    out << value;
    return out.str();
}

std::string rangeText(const FieldLimits& limits) {
    // An absent bound reads as "any", so a minimum of 0 alone gives "0 to any".
    return (limits.min ? numberText(*limits.min) : "any") + " to " +
           (limits.max ? numberText(*limits.max) : "any");
}

// An array counts as referring when its elements do, so a required limit covers its entries.
bool FieldType::refers() const {
    return isReference(kind == FieldKind::Array ? element : kind);
}

}  // namespace kerbside
