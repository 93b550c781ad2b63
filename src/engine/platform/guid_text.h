#pragma once

#include <string_view>

namespace kerbside {

// The form of the service keys and identifiers the game is given: 36 characters,
// hexadecimal groups of 8-4-4-4-12 joined by hyphens.
bool isGuidText(std::string_view text);

}  // namespace kerbside
