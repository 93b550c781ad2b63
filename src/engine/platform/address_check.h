#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

// Why an address may not be handed to the desktop's opener, or nullopt when it may. Only
// web, mail and app-store addresses pass: the opener would as happily run a local file
// ("file:", a bare path) or read a leading '-' as one of its own options, and control
// characters have no place in an address.
std::optional<std::string> addressProblem(std::string_view address);

// The text with control characters written as \xNN, for log lines.
std::string escapeControlCharacters(std::string_view text);

}  // namespace kerbside
