/*
 * Converts floating-point numbers to and from unterminated character ranges. Where the library
 * supports it, the standard charconv functions do the work; otherwise strtod, strtof and snprintf
 * are wrapped so that they report through the same result types. Both branches define the same
 * overloads, so a caller need not know which one was compiled.
 */
#include "engine/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kerbside {

#if defined(__cpp_lib_to_chars)

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result writeDecimal(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}

#else

namespace {

template <class T, class Parse>
std::from_chars_result readWith(const char* first, const char* last, T& value, Parse parse) {
    // from_chars takes neither leading space nor '+', nor hexadecimal.
    const bool hex = last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+' || hex)
        return {first, std::errc::invalid_argument};
    // strtod needs a terminated string, which the caller's range need not be, so a copy is parsed
    // and the offset where it stopped is carried back into the range.
    const std::string text(first, last);
    char* end = nullptr;
    // strtod sets errno on an error but does not clear it on success, so an old ERANGE must be
    // removed first.
    errno = 0;
    const T parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // ERANGE with a nonzero finite result means a subnormal number, which is kept. Overflow to
    // infinity or underflow to zero fails and leaves `value` as it was.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return readWith(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    // strtof rounds once, straight to float; narrowing the result of strtod would round twice.
    return readWith(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

std::to_chars_result writeDecimal(char* first, char* last, double value) {
    char text[40];
    int length = 0;
    // The fewest significant digits that read back as the same double.
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, value);
        // 0.25 gives "0.2" with one digit, which reads back as another number, then "0.25" with
        // two, which ends the loop. NaN never equals itself, so it is let out on the first pass.
        if (std::isnan(value) || std::strtod(text, nullptr) == value) break;
    }
    // When the text does not fit, nothing is written. No terminating null is added on success
    // either.
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

#endif

}  // namespace kerbside
