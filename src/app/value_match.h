#pragma once
// How a scenario's expected value is compared with what the game holds: numbers match
// within a small tolerance (fields and saved floats are 32-bit, and a script writes
// decimals), everything else exactly, arrays and objects element by element.

#include <string>

#include <nlohmann/json.hpp>

namespace kerbside {

// |a - b| <= 1e-4 * max(1, |a|, |b|)
bool nearlyEqual(double a, double b);
bool sameValue(const nlohmann::json& seen, const nlohmann::json& expected);
// The value as JSON text, numbers to the 7 digits a 32-bit float holds: 0.7, not
// 0.699999988079071.
std::string showValue(const nlohmann::json& value);

}  // namespace kerbside
