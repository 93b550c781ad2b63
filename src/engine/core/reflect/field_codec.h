/*
 * Picks, at compile time, the codec that describes, reads, writes and copies a field of type T. A
 * read returns true once `out` is set, or false with the reason recorded in the FieldContext, and
 * composite codecs pass the same context down to the codecs of their parts. Copying is plain
 * assignment for simple values, while handles go through an ObjectRemap and arrays copy entry by
 * entry so that handles inside them are remapped too.
 */
#pragma once
// How each field type is read from a scene file's JSON value, written back (scenario
// expects, tools) and deep-copied by instantiate, and which FieldKind it is. Specialise
// FieldCodec<T> for a new field type; numbers, text, vectors, colours, enums, object and
// component references, assets and arrays of any of them are covered here.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/field_info.h"

namespace kerbside {

class Component;
class SceneObject;

// True for a finite number that a 32-bit float can hold.
inline bool fitsFloat(double d) {
    // The range is tested while the value is still a double, because converting one beyond float's
    // range is undefined. 1e39 is refused; 0.1 passes although a float only approximates it.
    return std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max();
}

// Where a value is being read, so that an error names the field and element.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // An object reference as written in the file ("#id", or a path in scenario
    // scripts); null when it names nothing (the context has recorded why).
    virtual SceneObject* resolveObject(const std::string& reference) = 0;
    virtual AssetLibrary& assets() = 0;

    bool fail(const std::string& message);
    const std::string& error() const { return error_; }
    // Each enterField or enterIndex must be matched by one leaveField, on failure as well, or
    // later errors would carry the wrong path.
    void enterField(const std::string& name) { path_.push_back(name); }
    void enterIndex(std::size_t index) { path_.push_back("[" + std::to_string(index) + "]"); }
    void leaveField() { path_.pop_back(); }
    std::string fieldPath() const;

  private:
    // The names and bracketed indexes entered and not yet left, outermost first.
    std::vector<std::string> path_;
    // The first failure recorded; empty while nothing has failed.
    std::string error_;
};

// Original -> clone, for references inside a cloned hierarchy.
struct ObjectRemap {
    // Both maps must be filled before fields are copied: a key that is missing then leaves the
    // reference on the original. The pointers do not own what they point to.
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Implemented in field_codec.cpp, where SceneObject and Component are complete.
namespace codec_detail {
Handle<SceneObject> handleOf(SceneObject* object);
Handle<SceneObject> remapObject(const Handle<SceneObject>& object, const ObjectRemap& remap);
Handle<Component> remapComponent(const Handle<Component>& component, const ObjectRemap& remap);
Component* findComponent(SceneObject& object, bool (*matches)(const Component&));
nlohmann::json writeObject(const Handle<SceneObject>& object);
nlohmann::json writeComponent(const Handle<Component>& component);
Handle<Component> componentHandle(Component* component);
std::string jsonKind(const nlohmann::json& value);
}  // namespace codec_detail

// Left undefined, so a field type without a codec fails to compile. Enable is there for
// specialisations that cover a whole family of types through enable_if.
template <class T, class Enable = void>
struct FieldCodec;

// Ignores the remap, so it does not suit a type that contains object or component handles: a clone
// would go on referring to the originals.
template <class T>
struct CopyByValue {
    static void copy(T& dst, const T& src, const ObjectRemap&) { dst = src; }
};

template <>
struct FieldCodec<bool> : CopyByValue<bool> {
    static FieldType fieldType() { return {FieldKind::Bool, FieldKind::Bool, {}}; }
    static bool read(bool& out, const nlohmann::json& v, FieldContext& ctx) {
        if (v.is_boolean())
            out = v.get<bool>();
        else if (v.is_number_integer() && (v.get<std::int64_t>() == 0 || v.get<std::int64_t>() == 1))
            out = v.get<std::int64_t>() == 1;
        else
            return ctx.fail("expected true or false, found " + codec_detail::jsonKind(v));
        return true;
    }
    static nlohmann::json write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : CopyByValue<T> {
    static FieldType fieldType() { return {FieldKind::Int, FieldKind::Int, {}}; }
    static bool read(T& out, const nlohmann::json& v, FieldContext& ctx) {
        // Unsigned values are taken first because is_number_integer is true for them as well, and
        // one above the int64 maximum would change its value if fetched as signed.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            // in_range compares the true values whatever the signedness, so 300 does not fit a
            // uint8_t and, in the signed branch below, -1 does not fit any unsigned type.
            if (!std::in_range<T>(u)) return ctx.fail("integer " + v.dump() + " is out of range");
            out = static_cast<T>(u);
            return true;
        }
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (!std::in_range<T>(i)) return ctx.fail("integer " + v.dump() + " is out of range");
            out = static_cast<T>(i);
            return true;
        }
        if (v.is_number_float()) {
            // A whole number written as 5.0; only where a double holds it exactly (2^53).
            const double d = v.get<double>();
            constexpr double kExact = 9007199254740992.0;
            // The magnitude test must precede the cast, since converting a double too large for
            // int64 is undefined. It also stops infinity, which equals its own floor. 5.0 is
            // stored as 5, while 5.5 falls through to the error below.
            if (d == std::floor(d) && std::abs(d) <= kExact &&
                std::in_range<T>(static_cast<std::int64_t>(d))) {
                out = static_cast<T>(static_cast<std::int64_t>(d));
                return true;
            }
        }
        return ctx.fail("expected an integer, found " + codec_detail::jsonKind(v));
    }
    static nlohmann::json write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : CopyByValue<T> {
    static FieldType fieldType() { return {FieldKind::Float, FieldKind::Float, {}}; }
    static bool read(T& out, const nlohmann::json& v, FieldContext& ctx) {
        if (!v.is_number()) return ctx.fail("expected a number, found " + codec_detail::jsonKind(v));
        const double d = v.get<double>();
        // A type narrower than double must hold the value after narrowing, so 1e39 is refused for
        // a float field and accepted for a double one. Integers in the JSON are accepted too.
        if (sizeof(T) < sizeof(double) ? !fitsFloat(d) : !std::isfinite(d))
            return ctx.fail("number " + v.dump() + " is out of range");
        out = static_cast<T>(d);
        return true;
    }
    static nlohmann::json write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : CopyByValue<T> {
    using Base = std::underlying_type_t<T>;
    static FieldType fieldType() { return {FieldKind::Enum, FieldKind::Enum, {}}; }
    static bool read(T& out, const nlohmann::json& v, FieldContext& ctx) {
        Base raw{};
        // An enum is read as its underlying integer, and the range of that integer type is the
        // only limit. A number with no matching enumerator is therefore stored as it is, and code
        // that switches on the field has to allow for that.
        if (!FieldCodec<Base>::read(raw, v, ctx)) return false;
        out = static_cast<T>(raw);
        return true;
    }
    static nlohmann::json write(T v) { return static_cast<Base>(v); }
};

template <>
struct FieldCodec<std::string> : CopyByValue<std::string> {
    static FieldType fieldType() { return {FieldKind::String, FieldKind::String, {}}; }
    static bool read(std::string& out, const nlohmann::json& v, FieldContext& ctx) {
        if (!v.is_string()) return ctx.fail("expected a string, found " + codec_detail::jsonKind(v));
        out = v.get<std::string>();
        return true;
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

// Vectors as [x, y] / [x, y, z] / [x, y, z, w].
template <int N, class V>
struct VectorCodec : CopyByValue<V> {
    static FieldType fieldType() {
        constexpr FieldKind kind = N == 2 ? FieldKind::Vec2 : N == 3 ? FieldKind::Vec3 : FieldKind::Vec4;
        return {kind, kind, {}};
    }
    static bool read(V& out, const nlohmann::json& v, FieldContext& ctx) {
        // The count must match exactly: [1, 2] is refused for a Vec3, not padded with a zero.
        if (!v.is_array() || v.size() != static_cast<std::size_t>(N))
            return ctx.fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!v[i].is_number() || !fitsFloat(v[i].get<double>()))
                return ctx.fail("element " + std::to_string(i) +
                                " is not a number within the range of a float");
            // Components are stored as they are checked, so after a failure at a later element
            // `out` may be partly overwritten and should not be used.
            out[i] = v[i].get<float>();
        }
        return true;
    }
    static nlohmann::json write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldCodec<Vec2> : VectorCodec<2, Vec2> {};
template <>
struct FieldCodec<Vec3> : VectorCodec<3, Vec3> {};
template <>
struct FieldCodec<Vec4> : VectorCodec<4, Vec4> {};

// Rotations as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> : CopyByValue<Quat> {
    static FieldType fieldType() { return {FieldKind::Rotation, FieldKind::Rotation, {}}; }
    static bool read(Quat& out, const nlohmann::json& v, FieldContext& ctx) {
        Vec3 e;
        // The angles go into a local, so the rotation changes only if all three are good.
        if (!FieldCodec<Vec3>::read(e, v, ctx)) return false;
        out = math::fromEuler(e);
        return true;
    }
    // toEuler returns angles in [0, 360), so the text can differ from what was read: [0, -90, 0]
    // comes back as about [0, 270, 0], the same rotation.
    static nlohmann::json write(const Quat& q) { return FieldCodec<Vec3>::write(math::toEuler(q)); }
};

// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : CopyByValue<Color> {
    static FieldType fieldType() { return {FieldKind::Color, FieldKind::Color, {}}; }
    static bool read(Color& out, const nlohmann::json& v, FieldContext& ctx);
    // The braces build a JSON array of four numbers, so a colour read from hex text is written
    // back in array form, alpha included.
    static nlohmann::json write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<Handle<SceneObject>> {
    static FieldType fieldType() { return {FieldKind::Object, FieldKind::Object, {}}; }
    static bool read(Handle<SceneObject>& out, const nlohmann::json& v, FieldContext& ctx) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_string())
            return ctx.fail("expected an object reference \"#id\" or null, found " +
                            codec_detail::jsonKind(v));
        // The context must already know the target when the field is read. On null it has recorded
        // the reason, so returning false is enough.
        SceneObject* target = ctx.resolveObject(v.get<std::string>());
        if (!target) return false;
        out = codec_detail::handleOf(target);
        return true;
    }
    static nlohmann::json write(const Handle<SceneObject>& h) { return codec_detail::writeObject(h); }
    // A target inside the cloned hierarchy is replaced by its clone; other targets are shared with
    // the source.
    static void copy(Handle<SceneObject>& dst, const Handle<SceneObject>& src, const ObjectRemap& remap) {
        dst = codec_detail::remapObject(src, remap);
    }
};

// A component reference is written as its object's reference and resolves to that
// object's first component of the field's type.
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static FieldType fieldType() { return {FieldKind::Component, FieldKind::Component, C::kTypeName}; }
    static bool read(Handle<C>& out, const nlohmann::json& v, FieldContext& ctx) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_string())
            return ctx.fail("expected a component reference \"#id\" or null, found " +
                            codec_detail::jsonKind(v));
        SceneObject* target = ctx.resolveObject(v.get<std::string>());
        if (!target) return false;
        // The dynamic_cast also accepts classes derived from C. The lambda captures nothing, which
        // lets it convert to the plain function pointer that findComponent takes.
        Component* c = codec_detail::findComponent(
            *target, [](const Component& x) { return dynamic_cast<const C*>(&x) != nullptr; });
        if (!c) return ctx.fail("object " + v.get<std::string>() + " has no " + C::kTypeName + " component");
        // The typed handle is rebuilt from the table and id of the base handle. The dynamic_cast
        // above is what assures that the component really is a C.
        out = Handle<C>(codec_detail::componentHandle(c).table(), codec_detail::componentHandle(c).id());
        return true;
    }
    static nlohmann::json write(const Handle<C>& h) {
        return codec_detail::writeComponent(Handle<Component>(h.table(), h.id()));
    }
    static void copy(Handle<C>& dst, const Handle<C>& src, const ObjectRemap& remap) {
        // The map is keyed by base component, so the handle is widened for the lookup and narrowed
        // again after it. A mapped clone must be of its original's type, as no cast checks it
        // here.
        Handle<Component> h = codec_detail::remapComponent(Handle<Component>(src.table(), src.id()), remap);
        dst = Handle<C>(h.table(), h.id());
    }
};

// Copying duplicates the pointer, not the asset, so a clone shares its assets with the original.
template <AssetType A>
struct FieldCodec<std::shared_ptr<A>> : CopyByValue<std::shared_ptr<A>> {
    static FieldType fieldType() { return {FieldKind::Asset, FieldKind::Asset, A::kAssetKind}; }
    static bool read(std::shared_ptr<A>& out, const nlohmann::json& v, FieldContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        const std::string prefix = std::string(A::kAssetKind) + ":";
        // The string test comes first because get<std::string> throws on other kinds of value. For
        // an asset kind "mesh", "mesh:crate" loads "crate", while "mesh:" with no name is refused.
        if (!v.is_string() || v.get<std::string>().rfind(prefix, 0) != 0 ||
            v.get<std::string>().size() == prefix.size())
            return ctx.fail("expected an asset \"" + prefix + "name\" or null");
        const std::string name = v.get<std::string>().substr(prefix.size());
        std::shared_ptr<A> found = ctx.assets().template load<A>(name);
        if (!found)
            return ctx.fail("no " + std::string(A::kAssetKind) + " named \"" + name + "\" in the catalogue");
        // `out` is replaced only after the load succeeds, so an unknown name keeps the previous
        // asset.
        out = std::move(found);
        return true;
    }
    static nlohmann::json write(const std::shared_ptr<A>& a) {
        if (!a) return nullptr;
        return std::string(A::kAssetKind) + ":" + a->name();
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // Describes one level of nesting: an array of floats has element kind Float, but an array of
    // arrays reports just Array as its element.
    static FieldType fieldType() {
        const FieldType entry = FieldCodec<T>::fieldType();
        return {FieldKind::Array, entry.kind, entry.target};
    }
    static bool read(std::vector<T>& out, const nlohmann::json& v, FieldContext& ctx) {
        if (!v.is_array()) return ctx.fail("expected an array, found " + codec_detail::jsonKind(v));
        // Entries are read into a separate vector, so a bad one leaves the field's old contents
        // whole.
        std::vector<T> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            ctx.enterIndex(i);
            const bool ok = FieldCodec<T>::read(items[i], v[i], ctx);
            // Leaving before the result is tested keeps the path balanced on the failing return.
            // The error already holds the index, since fail built its text during the read.
            ctx.leaveField();
            if (!ok) return false;
        }
        out = std::move(items);
        return true;
    }
    static nlohmann::json write(const std::vector<T>& items) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : items) a.push_back(FieldCodec<T>::write(item));
        return a;
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const ObjectRemap& remap) {
        // Resizing makes the lengths equal, and each entry is then overwritten through its own
        // codec, which lets handles in the array follow the remap.
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::copy(dst[i], src[i], remap);
    }
};

}  // namespace kerbside
