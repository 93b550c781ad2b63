#pragma once
// Reflection: each component type describes itself once, in a static
//   static void reflect(TypeBuilder<T>& t) { t.field("Speed", &T::Speed); t.op("Pause", &T::Pause); }
// with the exact names that scene files, bindings and scripts use. The registry is the
// one place the scene loader, button bindings, ScheduledCall, instantiate (deep copy)
// and the scenario runner look types, fields and operations up.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect/field_codec.h"

namespace kerbside {

// The argument of an operation call: none, or one int, float or string.
using OpArg = std::variant<std::monostate, std::int32_t, float, std::string>;
enum class ArgKind { None, Int, Float, String };
std::string_view argKindName(ArgKind kind);

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(Component&, const Component&, const ObjectRemap&)> copy;
};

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

private:
    template <class T>
    friend class TypeBuilder;
    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> create_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

// Arguments an operation may take: none, or one of these.
template <class A>
concept OpArgument = std::same_as<A, int> || std::same_as<A, float> || std::same_as<A, std::string> ||
                     std::same_as<A, const std::string&> || std::same_as<A, bool>;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, M C::*member) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = name;
        f.typeName = Codec::typeName();
        f.read = [member, name](Component& c, const nlohmann::json& value, FieldContext& ctx) {
            ctx.enterField(name);
            const bool ok = Codec::read(static_cast<T&>(c).*member, value, ctx);
            ctx.leaveField();
            return ok;
        };
        f.write = [member](const Component& c) { return Codec::write(static_cast<const T&>(c).*member); };
        f.copy = [member](Component& dst, const Component& src, const ObjectRemap& remap) {
            Codec::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // Operations: member functions taking nothing or one argument, returning nothing or a
    // TimedSequence (which is started, owned by the component).
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T> && (sizeof...(A) <= 1) && (OpArgument<A> && ...) &&
                 (std::same_as<R, void> || std::same_as<R, TimedSequence>)
    TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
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
    template <class A>
    static constexpr ArgKind kindOf() {
        if constexpr (std::same_as<A, int> || std::same_as<A, bool>) return ArgKind::Int;
        else if constexpr (std::same_as<A, float>) return ArgKind::Float;
        else return ArgKind::String;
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
            if constexpr (std::same_as<Arg, int>) return (self.*fn)(std::get<std::int32_t>(arg));
            else if constexpr (std::same_as<Arg, bool>) return (self.*fn)(std::get<std::int32_t>(arg) != 0);
            else if constexpr (std::same_as<Arg, float>) return (self.*fn)(std::get<float>(arg));
            else return (self.*fn)(std::get<std::string>(arg));
        }
    }
    TypeInfo& info_;
};

template <class T>
concept ReflectedComponent = std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && requires {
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
        auto info = std::make_unique<TypeInfo>(std::string(T::kTypeName), key,
                                               [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        if constexpr (requires(TypeBuilder<T>& b) { T::reflect(b); }) {
            TypeBuilder<T> builder(*info);
            T::reflect(builder);
        }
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
