#pragma once
// Reading a member of a content file's object without ever throwing: a missing member,
// a value of another type or a node that is not an object all read as the fallback.

#include <string>
#include <string_view>

#include "expression.h"

namespace kerbside::builder {

template <class T>
T member(const Json& object, std::string_view key, T fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    try {
        return it->template get<T>();
    } catch (const Json::exception&) {
        return fallback;
    }
}

inline std::string member(const Json& object, std::string_view key, const char* fallback) {
    return member<std::string>(object, key, std::string(fallback));
}

}  // namespace kerbside::builder
