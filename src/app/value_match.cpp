/*
 * Compares JSON values with a tolerance for numbers and prints them with short digits. sameValue
 * recurses through arrays and objects down to nearlyEqual or exact equality.
 */
#include "app/value_match.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kerbside {

bool nearlyEqual(double a, double b) {
    // Equal infinities would subtract to NaN and fail the test below, so they are compared
    // directly; NaN matches nothing.
    if (!std::isfinite(a) || !std::isfinite(b)) return a == b;
    // 1000 and 1000.05 match, as about 0.1 is allowed there; near zero the margin stays at 0.0001.
    return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool sameValue(const nlohmann::json& seen, const nlohmann::json& expected) {
    if (seen.is_number() && expected.is_number())
        return nearlyEqual(seen.get<double>(), expected.get<double>());
    if (seen.is_array() && expected.is_array()) {
        if (seen.size() != expected.size()) return false;
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!sameValue(seen[i], expected[i])) return false;
        return true;
    }
    if (seen.is_object() && expected.is_object()) {
        // With equal sizes, finding each expected key also proves that seen has no extra ones.
        if (seen.size() != expected.size()) return false;
        for (const auto& [key, value] : expected.items())
            if (!seen.contains(key) || !sameValue(seen[key], value)) return false;
        return true;
    }
    return seen == expected;
}

namespace {
nlohmann::json toFloatDigits(const nlohmann::json& value) {
    if (value.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", value.get<double>());
        return std::strtod(text, nullptr);
    }
    if (!value.is_structured()) return value;
    nlohmann::json out = value;
    for (auto& item : out) item = toFloatDigits(item);
    return out;
}
}  // namespace

std::string showValue(const nlohmann::json& value) {
    return toFloatDigits(value).dump();
}

}  // namespace kerbside
