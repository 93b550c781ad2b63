#pragma once
// Reflection: each component type describes itself once, in a static
//   static void reflect(TypeBuilder<T>& t) { t.field("Speed", &T::Speed); t.op("Pause", &T::Pause); }
// with the exact names that scene files, bindings and scripts use. The registry is the
// one place the scene loader, button bindings, ScheduledCall, instantiate (deep copy)
// and the scenario runner look types, fields and operations up.
//
// A field may go through a getter and a setter instead of its member, so that what a
// scene file or a script writes is kept in range the same way code's writes are:
//   t.field("fillAmount", &Image::fillAmount, &Image::setFillAmount);
// and may declare what the content must keep (field_info.h), one line per field:
//   t.field("SpawnPoint", &M::SpawnPoint).count(40, "one per level 0 to 39");
//   t.field("whichTrafficOn", &M::whichTrafficOn).count(40, "...").indexes("Traffics", "group");

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect/field_codec.h"
#include "engine/core/reflect/field_info.h"

namespace kerbside {

// The argument of an operation call: none, or one int, float or string.
using OpArg = std::variant<std::monostate, std::int32_t, float, std::string>;
enum class ArgKind { None, Int, Float, String };
std::string_view argKindName(ArgKind kind);

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

class TypeInfo {
  public:
    TypeInfo(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create)
        : name_(std::move(name)), type_(type), create_(std::move(create)) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    std::unique_ptr<Component> create() const { return create_(); }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;

    // The per-frame hooks the type has its own body for: the frame loop calls only
    // those (the others are empty).
    enum FrameHook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };
    std::uint8_t frameHooks() const { return frameHooks_; }

  private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> create_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::uint8_t frameHooks_ = kAllFrameHooks;
};

namespace reflect_detail {
// Which frame hooks T (or a base between it and Component) overrides. A hook it hides
// from view (declared private) counts as overridden: calling it is always right.
template <class T>
constexpr std::uint8_t frameHooksOf() {
    using Hook = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::fixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Hook>) hooks |= TypeInfo::kFixedUpdate;
    } else {
        hooks |= TypeInfo::kFixedUpdate;
    }
    if constexpr (requires { &T::update; }) {
        if constexpr (!std::is_same_v<decltype(&T::update), Hook>) hooks |= TypeInfo::kUpdate;
    } else {
        hooks |= TypeInfo::kUpdate;
    }
    if constexpr (requires { &T::lateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Hook>) hooks |= TypeInfo::kLateUpdate;
    } else {
        hooks |= TypeInfo::kLateUpdate;
    }
    return hooks;
}
}  // namespace reflect_detail

template <class T>
class TypeBuilder;
template <class T>
class FieldDeclaration;

namespace reflect_detail {
// Throws std::logic_error naming the type and field when a declared limit does not suit it.
void checkDeclarations(const TypeInfo& type);
}  // namespace reflect_detail

// Arguments an operation may take: none, or one of these.
template <class A>
concept OpArgument = std::same_as<A, int> || std::same_as<A, float> || std::same_as<A, std::string> ||
    std::same_as<A, const std::string&> || std::same_as<A, bool>;

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Every reference field declared after this call is required() unless it says
    // optional(): for the controllers, whose editor fields must all be filled in.
    TypeBuilder& requireReferences() {
        requireReferences_ = true;
        return *this;
    }

    // A field read and written as the member itself.
    template <class M, class C>
    requires std::is_base_of_v<C, T> FieldDeclaration<T> field(std::string name, M C::*member) {
        using Codec = FieldCodec<M>;
        FieldInfo& f = add<M>(std::move(name));
        f.read = [member, name = f.name](Component& c, const nlohmann::json& value, FieldContext& ctx) {
            ctx.enterField(name);
            const bool ok = Codec::read(static_cast<T&>(c).*member, value, ctx);
            ctx.leaveField();
            return ok;
        };
        f.write = [member](const Component& c) { return Codec::write(static_cast<const T&>(c).*member); };
        f.copy = [member](Component& dst, const Component& src, const ObjectRemap& remap) {
            Codec::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        };
        f.address = [member](const Component& c) -> const void* {
            return &(static_cast<const T&>(c).*member);
        };
        return FieldDeclaration<T>(*this, f);
    }

    // A field that scene files, scripts and instantiate reach through the component's
    // getter and setter, so that the setter's rules (a clamp, a refusal) hold for them too.
    template <class G, class S, class CG, class CS>
    requires std::is_base_of_v<CG, T> && std::is_base_of_v<CS, T> FieldDeclaration<T> field(
        std::string name, G (CG::*getter)() const, void (CS::*setter)(S)) {
        using V = std::remove_cvref_t<G>;
        static_assert(std::is_same_v<V, std::remove_cvref_t<S>>,
                      "the getter and setter must agree on the type");
        using Codec = FieldCodec<V>;
        FieldInfo& f = add<V>(std::move(name));
        f.read = [getter, setter, name = f.name](Component& c, const nlohmann::json& value,
                                                 FieldContext& ctx) {
            T& self = static_cast<T&>(c);
            V v = (self.*getter)();
            ctx.enterField(name);
            const bool ok = Codec::read(v, value, ctx);
            ctx.leaveField();
            if (ok) (self.*setter)(std::move(v));
            return ok;
        };
        f.write = [getter](const Component& c) { return Codec::write((static_cast<const T&>(c).*getter)()); };
        f.copy = [getter, setter](Component& dst, const Component& src, const ObjectRemap& remap) {
            T& to = static_cast<T&>(dst);
            V v = (to.*getter)();
            Codec::copy(v, (static_cast<const T&>(src).*getter)(), remap);
            (to.*setter)(std::move(v));
        };
        return FieldDeclaration<T>(*this, f);
    }

    // Operations: member functions taking nothing or one argument, returning nothing or a
    // TimedSequence (which is started, owned by the component).
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> &&(sizeof...(A) <= 1) && (OpArgument<A> && ...) &&
        (std::same_as<R, void> || std::same_as<R, TimedSequence>)TypeBuilder& op(std::string name,
                                                                                 R (C::*fn)(A...)) {
        OperationInfo o;
        o.name = std::move(name);
        if constexpr (sizeof...(A) == 1) o.arg = kindOf<std::remove_cvref_t<A>...>();
        o.call = [fn](Component& c, const OpArg& arg) {
            T& self = static_cast<T&>(c);
            if constexpr (std::same_as<R, void>) {
                callWith<A...>(self, fn, arg);
            } else {
                c.startSequence(callWith<A...>(self, fn, arg));
            }
        };
        info_.operations_.push_back(std::move(o));
        return *this;
    }

  private:
    template <class V>
    FieldInfo& add(std::string name) {
        FieldInfo& f = info_.fields_.emplace_back();
        f.name = std::move(name);
        f.type = FieldCodec<V>::fieldType();
        f.typeName = f.type.name();
        f.limits.required = requireReferences_ && f.type.refers();
        return f;
    }
    template <class A>
    static constexpr ArgKind kindOf() {
        if constexpr (std::same_as<A, int> || std::same_as<A, bool>)
            return ArgKind::Int;
        else if constexpr (std::same_as<A, float>)
            return ArgKind::Float;
        else
            return ArgKind::String;
    }
    // The caller has converted the argument to the operation's kind already.
    template <class... A>
    struct First {
        using type = void;
    };
    template <class A>
    struct First<A> {
        using type = std::remove_cvref_t<A>;
    };
    template <class... A, class F>
    static decltype(auto) callWith(T& self, F fn, const OpArg& arg) {
        if constexpr (sizeof...(A) == 0) {
            return (self.*fn)();
        } else {
            using Arg = typename First<A...>::type;
            if constexpr (std::same_as<Arg, int>)
                return (self.*fn)(std::get<std::int32_t>(arg));
            else if constexpr (std::same_as<Arg, bool>)
                return (self.*fn)(std::get<std::int32_t>(arg) != 0);
            else if constexpr (std::same_as<Arg, float>)
                return (self.*fn)(std::get<float>(arg));
            else
                return (self.*fn)(std::get<std::string>(arg));
        }
    }
    TypeInfo& info_;
    bool requireReferences_ = false;
};

// The limits of the field just declared, set one after another:
//   t.field("Levels", &M::Levels).count(40, "one per level 0 to 39");
// A limit that does not suit the field (a count on a number, an index into a field the
// type does not have) is a mistake in the code: registering the type throws. The next
// field or operation may follow in the same chain.
template <class T>
class FieldDeclaration {
  public:
    FieldDeclaration(TypeBuilder<T>& type, FieldInfo& field) : type_(type), field_(field) {}

    // A reference that must be filled in; for an array, every entry, and at least one.
    FieldDeclaration& required() {
        field_.limits.required = true;
        return *this;
    }
    // Lifts required() for a field of a type whose references are all required.
    FieldDeclaration& optional() {
        field_.limits.required = false;
        return *this;
    }
    // The built scene's array holds exactly `entries` entries.
    FieldDeclaration& count(std::size_t entries) {
        field_.limits.count = entries;
        return *this;
    }
    // ... and the component indexes every one of them: a shorter array is reported with
    // `because` when its scene wakes.
    FieldDeclaration& count(std::size_t entries, std::string because) {
        field_.limits.count = entries;
        field_.limits.indexedBecause = std::move(because);
        return *this;
    }
    // One entry per entry of the array field `other` of the same type, which the
    // component indexes in step with it.
    FieldDeclaration& countOf(std::string other, std::string because) {
        field_.limits.countOf = std::move(other);
        field_.limits.indexedBecause = std::move(because);
        return *this;
    }
    // Each entry is an index into the array field `other` ("whichTrafficOn[7] is group 10").
    FieldDeclaration& indexes(std::string other, std::string noun) {
        field_.limits.indexes = std::move(other);
        field_.limits.indexNoun = std::move(noun);
        return *this;
    }
    // The number, or each number of the array, lies within [min, max].
    FieldDeclaration& range(double min, double max) {
        field_.limits.min = min;
        field_.limits.max = max;
        return *this;
    }
    // Entry i refers to an object named first + i.
    FieldDeclaration& namedFrom(long first) {
        field_.limits.namedFrom = first;
        return *this;
    }

    template <class... A>
    auto field(A&&... args) {
        return type_.field(std::forward<A>(args)...);
    }
    template <class... A>
    TypeBuilder<T>& op(A&&... args) {
        return type_.op(std::forward<A>(args)...);
    }

  private:
    TypeBuilder<T>& type_;
    FieldInfo& field_;  // valid until the next field of the type is declared
};

template <class T>
concept ReflectedComponent =
    std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// Thread-safe: scene parsing reads it on a worker thread.
class TypeRegistry {
  public:
    // Registers T once (its kTypeName and, if it has one, its static reflect()).
    template <ReflectedComponent T>
    const TypeInfo& ensure() {
        const std::type_index key(typeid(T));
        if (const TypeInfo* known = find(key)) return *known;
        auto info = std::make_unique<TypeInfo>(
            std::string(T::kTypeName), key, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        info->frameHooks_ = reflect_detail::frameHooksOf<T>();
        if constexpr (requires(TypeBuilder<T> & b) { T::reflect(b); }) {
            TypeBuilder<T> builder(*info);
            T::reflect(builder);
        }
        reflect_detail::checkDeclarations(*info);
        return add(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

  private:
    const TypeInfo& add(std::unique_ptr<TypeInfo> info);
    // Scene files are checked against the registry on the loading thread.
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
};

// Converts `arg` to what `op` takes (an int given to a float operation, a number
// written as text); returns false with a message when it cannot.
bool convertArg(const OperationInfo& op, const OpArg& arg, OpArg& out, std::string& error);
// Calls an operation by name; errors (unknown name, wrong argument, what the operation
// throws) are logged with the component's type and the operation's name.
bool callOperation(Component& component, std::string_view operation, const OpArg& arg = {});

}  // namespace kerbside
