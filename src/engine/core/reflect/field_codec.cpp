/*
 * Holds the parts of the field codecs that need complete object and component types, together with
 * error recording and colour parsing. The codec templates call the codec_detail helpers to make
 * handles, to redirect them to clones and to write them as object paths. Errors gather in the
 * FieldContext passed through a read.
 */
#include "engine/core/reflect/field_codec.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace kerbside {

// Keeps the first error only, prefixed with the path at the time of the call, so it must be called
// before the field is left. It returns false so that a reader can fail in one return statement.
bool FieldContext::fail(const std::string& message) {
    if (error_.empty()) error_ = fieldPath().empty() ? message : fieldPath() + ": " + message;
    return false;
}

std::string FieldContext::fieldPath() const {
    std::string out;
    for (const auto& part : path_) {
        // Index parts carry their own bracket and take no dot: "stops", "[2]", "pos" become
        // "stops[2].pos".
        if (!out.empty() && part.front() != '[') out += '.';
        out += part;
    }
    return out;
}

namespace {
// Reads two characters from `at`, so the caller must have checked the length. "80" gives 8 * 16 +
// 0 = 128, stored as 128 / 255, about 0.502; a bad digit leaves `out` alone.
bool hexByte(const std::string& s, std::size_t at, float& out) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int hi = digit(s[at]), lo = digit(s[at + 1]);
    if (hi < 0 || lo < 0) return false;
    out = static_cast<float>(hi * 16 + lo) / 255.0f;
    return true;
}
}  // namespace

bool FieldCodec<Color>::read(Color& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        Color c;
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // The shape test comes first so that hexByte cannot index past the end. Parsing into a
        // local keeps `out` unchanged if a later pair is bad, and seven characters leave the
        // default alpha of 1.
        if (shapeOk && hexByte(s, 1, c.r) && hexByte(s, 3, c.g) && hexByte(s, 5, c.b) &&
            (s.size() == 7 || hexByte(s, 7, c.a))) {
            out = c;
            return true;
        }
        return ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Starting from ones makes a three-element colour opaque.
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number() || !fitsFloat(v[i].get<double>()))
                return ctx.fail("colour element " + std::to_string(i) +
                                " is not a number within the range of a float");
            parts[i] = v[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    return ctx.fail("expected a colour [r, g, b, a] or \"#rrggbb\"");
}

namespace codec_detail {

Handle<SceneObject> handleOf(SceneObject* object) {
    return object ? object->handle() : Handle<SceneObject>{};
}

// An object missing from the map was not cloned, so a reference that leads out of the cloned
// hierarchy keeps its original target.
Handle<SceneObject> remapObject(const Handle<SceneObject>& object, const ObjectRemap& remap) {
    auto it = remap.objects.find(object.get());
    return it == remap.objects.end() ? object : it->second->handle();
}

Handle<Component> remapComponent(const Handle<Component>& component, const ObjectRemap& remap) {
    auto it = remap.components.find(component.get());
    return it == remap.components.end() ? component : it->second->handle();
}

// The first match in the object's component order wins; null means there is none.
Component* findComponent(SceneObject& object, bool (*matches)(const Component&)) {
    for (const auto& c : object.components())
        if (matches(*c)) return c.get();
    return nullptr;
}

nlohmann::json writeObject(const Handle<SceneObject>& object) {
    if (!object) return nullptr;
    return object->path();
}

// Only the owner's path is written. Which component was meant is recovered on reading from the
// field's type.
nlohmann::json writeComponent(const Handle<Component>& component) {
    if (!component) return nullptr;
    return component->gameObject().path();
}

Handle<Component> componentHandle(Component* component) {
    return component ? component->handle() : Handle<Component>{};
}

// Words for error messages. Signed and unsigned integers read the same, since that difference is
// only in how the JSON library stores them.
std::string jsonKind(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

}  // namespace codec_detail
}  // namespace kerbside
