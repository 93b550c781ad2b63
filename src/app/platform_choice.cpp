/*
 * Turns a platform name into its value, or fills an error that lists the known names.
 */
#include "app/platform_choice.h"

namespace kerbside {

std::optional<RuntimePlatform> choosePlatform(std::string_view text, std::string& error) {
    if (std::optional<RuntimePlatform> platform = parseRuntimePlatform(text)) return platform;
    std::string choices;
    for (std::size_t i = 0; i < kRuntimePlatforms.size(); ++i) {
        // Gives "A, B or C": the last name follows " or ", the others a comma.
        if (i > 0) choices += i + 1 == kRuntimePlatforms.size() ? " or " : ", ";
        choices += kRuntimePlatforms[i].name;
    }
    error = "\"" + std::string(text) + "\" is not a platform (choose " + choices + ")";
    return std::nullopt;
}

}  // namespace kerbside
