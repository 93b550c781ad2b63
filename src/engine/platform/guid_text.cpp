/*
 * Checks the form by position alone; hex digits of either case pass.
 */
#include "engine/platform/guid_text.h"

#include <cctype>
#include <cstddef>

namespace kerbside {

bool isGuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphenSlot = i == 8 || i == 13 || i == 18 || i == 23;
        // std::isxdigit needs a non-negative value, which a plain char may not be.
        const auto c = static_cast<unsigned char>(text[i]);
        if (hyphenSlot ? c != '-' : !std::isxdigit(c)) return false;
    }
    return true;
}

}  // namespace kerbside
