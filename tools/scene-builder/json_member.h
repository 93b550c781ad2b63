#pragma once
// Reading a member of a content file's object without ever throwing: a missing member,
// a value of another type or a node that is not an object all read as the fallback.

#include <algorithm>
#include <initializer_list>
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

// True when every member of `object` is one of `allowed`: content files may not carry
// keys the builder does not know (a misspelt key is an error, not a silent default).
inline bool hasOnly(const Json& object, std::initializer_list<const char*> allowed) {
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            return false;
    }
    return true;
}

}  // namespace kerbside::builder
