#pragma once
// Decimal numbers read and written the same way on every platform. std::from_chars and
// std::to_chars for floating point where the C++ library has them; the browser build's
// libc++ predates them, and there the C library's strtod and snprintf (whose numbers
// are always in the "C" locale) give the same results: no leading space or '+', no hex,
// the shortest text that reads back as the same value.

#include <charconv>

namespace kerbside {

std::from_chars_result readDecimal(const char* first, const char* last, double& value);
std::from_chars_result readDecimal(const char* first, const char* last, float& value);
std::to_chars_result writeDecimal(char* first, char* last, double value);

}  // namespace kerbside
