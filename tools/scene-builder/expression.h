#pragma once
// The small expression language of content templates, written inside "${...}":
// numbers, 'quoted text', [lists], variables (with .member and [index] into objects and arrays),
// + - * / // % on numbers (+ also joins text), comparisons, && || ! and a ? b : c.
// Numbers are doubles, so no expression can overflow; a whole result is written as an
// integer. Every error names what was wrong and the expression it was in.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kerbside::builder {

using Json = nlohmann::ordered_json;

// Finds a variable by name; null when there is none. The value is read in place (a
// member or index of it is copied out, never the whole variable), so a large global such
// as the town's places costs nothing to name.
using VariableLookup = std::function<const Json*(std::string_view)>;

struct ExpressionResult {
    Json value;
    std::string error;  // empty on success
};

ExpressionResult evaluate(std::string_view expression, const VariableLookup& lookup);

// A value as it reads inside a text: strings as they are, whole numbers without a
// fraction, other numbers in their shortest form, true / false, other JSON as JSON.
std::string textOf(const Json& value);

}  // namespace kerbside::builder
