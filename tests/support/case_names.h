/*
 * Builds a test's name out of the values in its parameter. An aggregate has its fields counted at
 * compile time and unpacked, and each one is handed to `append`, which calls back for nested
 * aggregates and itself for the items of a sequence. All of them add to the same string, joined by
 * underscores; the result is then cleaned and put behind the case's index.
 */
#pragma once
// Readable names for parameterised tests: INSTANTIATE_TEST_SUITE_P(..., caseName) names
// each case by its values ("LeftAt11_true_11", "0_01_200") instead of the parameter's
// bytes. A case struct is read field by field (an aggregate of up to eight fields);
// text, numbers, bools and vectors are shown, anything else (a function, a pointer) is
// left out. The case's index comes first, so two cases never share a name.

#include <cctype>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace kerbside::testing {

namespace case_names_detail {

// Stands in for a field of unknown type. The conversion needs no body because it is used only
// inside a `requires` check, which is never evaluated.
struct AnyField {
    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, AnyField>) operator T() const;
};

// Only the number of indices matters: each one becomes another AnyField in the braces.
template <class T, std::size_t... I>
constexpr bool bracedFrom(std::index_sequence<I...>) {
    return requires {
        T{(static_cast<void>(I), AnyField{})...};
    };
}

// Counts downwards because an aggregate also accepts fewer initialisers than it has fields. A
// struct of three ints refuses 8 down to 4 and stops at 3; counting up would stop too early.
template <class T, std::size_t N = 8>
constexpr std::size_t fieldCount() {
    if constexpr (N == 0)
        return 0;
    else if constexpr (bracedFrom<T>(std::make_index_sequence<N>{}))
        return N;
    else
        return fieldCount<T, N - 1>();
}

// Default stream formatting keeps six significant digits: 0.5 stays "0.5", but 1234567 becomes
// "1.23457e+06".
inline std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Declared ahead because `append` and `appendFields` call each other.
template <class T>
void appendFields(std::string& name, const T& value);

// Text is excluded since std::string also has begin, end and value_type, yet should be shown whole
// and not letter by letter.
template <class T>
concept Sequence = requires(const T& t) {
    t.begin();
    t.end();
    typename T::value_type;
}
&&!std::is_convertible_v<const T&, std::string_view>;

// The order of the branches matters. A bool is arithmetic too and would show as 1 or 0 if tested
// later, and character pointers come before other text so that null is caught before a string_view
// reads through it.
template <class V>
void append(std::string& name, const V& value) {
    using T = std::remove_cvref_t<V>;
    std::string part;
    if constexpr (std::is_same_v<T, bool>)
        part = value ? "true" : "false";
    else if constexpr (std::is_enum_v<T>)
        part = std::to_string(static_cast<long long>(value));
    else if constexpr (std::is_arithmetic_v<T>)
        part = number(static_cast<double>(value));
    else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>)
        part = value ? value : "null";
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        part = std::string(std::string_view(value));
    else if constexpr (std::is_same_v<T, Vec2>)
        part = number(value.x) + "x" + number(value.y);
    else if constexpr (std::is_same_v<T, Vec3>)
        part = number(value.x) + "_" + number(value.y) + "_" + number(value.z);
    else if constexpr (Sequence<T>) {
        // Items add their own parts, so {1, 2} gives "1_2" and an empty sequence leaves no trace.
        for (const auto& item : value) append(name, item);
        return;
    } else if constexpr (std::is_aggregate_v<T> && !std::is_array_v<T>) {
        appendFields(name, value);
        return;
    } else
        return;  // not shown
    // Keeps an empty text visible: the fields "" and 3 give "empty_3", not "3".
    if (part.empty()) part = "empty";
    if (!name.empty()) name += '_';
    name += part;
}

template <class T>
void appendFields(std::string& name, const T& value) {
    // A structured binding must list exactly as many names as there are fields, hence a branch for
    // each count. With no fields, no branch applies and nothing is added.
    constexpr std::size_t n = fieldCount<T>();
    if constexpr (n == 1) {
        const auto& [a] = value;
        append(name, a);
    } else if constexpr (n == 2) {
        const auto& [a, b] = value;
        (append(name, a), append(name, b));
    } else if constexpr (n == 3) {
        const auto& [a, b, c] = value;
        (append(name, a), append(name, b), append(name, c));
    } else if constexpr (n == 4) {
        const auto& [a, b, c, d] = value;
        (append(name, a), append(name, b), append(name, c), append(name, d));
    } else if constexpr (n == 5) {
        const auto& [a, b, c, d, e] = value;
        (append(name, a), append(name, b), append(name, c), append(name, d), append(name, e));
    } else if constexpr (n == 6) {
        const auto& [a, b, c, d, e, f] = value;
        (append(name, a), append(name, b), append(name, c), append(name, d), append(name, e),
         append(name, f));
    } else if constexpr (n == 7) {
        const auto& [a, b, c, d, e, f, g] = value;
        (append(name, a), append(name, b), append(name, c), append(name, d), append(name, e), append(name, f),
         append(name, g));
    } else if constexpr (n == 8) {
        const auto& [a, b, c, d, e, f, g, h] = value;
        (append(name, a), append(name, b), append(name, c), append(name, d), append(name, e), append(name, f),
         append(name, g), append(name, h));
    }
}

template <class T>
std::string describe(const T& value) {
    std::string name;
    if constexpr (std::is_aggregate_v<T> && !std::is_array_v<T>)
        appendFields(name, value);
    else
        append(name, value);
    return name;
}

// Test names may hold only letters, digits and underscores.
inline std::string sanitised(const std::string& text) {
    // A minus sign is spelt out so that -1.5 ("minus1_5") stays distinct from 1.5 ("1_5"). Any
    // other run of characters shrinks to one underscore, with none left at the start.
    std::string out;
    for (char c : text) {
        // The cast matters for bytes outside ASCII: isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (c == '-')
            out += "minus";
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    // Long names that become equal through this cut are still told apart by their index.
    return out.size() > 60 ? out.substr(0, 60) : out;
}

}  // namespace case_names_detail

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        const std::string values = case_names_detail::sanitised(case_names_detail::describe(info.param));
        // A parameter with nothing to show is named by its index alone, without a trailing
        // underscore.
        return std::to_string(info.index) + (values.empty() ? "" : "_" + values);
    }
};
inline constexpr CaseName caseName{};

}  // namespace kerbside::testing
