/*
 * Screens an address before it is opened and makes text printable for logs. addressProblem runs
 * its checks in order and returns the first reason for refusal, so a later check can rely on the
 * earlier ones. Both public functions share one test for control characters.
 */
#include "engine/platform/address_check.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kerbside {

namespace {

constexpr std::array<std::string_view, 5> kAllowedSchemes{"http", "https", "mailto", "market", "itms-apps"};

bool isControl(char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

std::optional<std::string> addressProblem(std::string_view address) {
    if (address.empty()) return "it is empty";
    if (std::any_of(address.begin(), address.end(), isControl)) return "it contains a control character";
    if (address.front() == '-') return "it starts with '-'";
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return "it has no scheme";
    // Schemes compare without regard to case ("HTTPS:" is "https:").
    const std::string scheme = lowerAscii(address.substr(0, colon));
    // The message can quote the scheme as written, since control characters were refused above. A
    // host with a port, "localhost:8080", fails here with scheme "localhost".
    if (std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) == kAllowedSchemes.end())
        return "its scheme \"" + std::string(address.substr(0, colon)) +
               "\" is not one of http, https, mailto, market, itms-apps";
    return std::nullopt;
}

std::string escapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isControl(c)) {
            // Room for the backslash, x, two digits and the terminator: a newline becomes \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace kerbside
