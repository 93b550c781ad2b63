#include "engine/text/font_set.h"

#include <filesystem>

#include "engine/core/log.h"

// The browser has no fontconfig: the page carries one file per role under /fonts, cut
// by the build to the characters the game's texts use (see web/CMakeLists.txt).
namespace kerbside {

namespace {

const char* packedFile(FontRole role) {
    switch (role) {
        case FontRole::Latin:
            return "/fonts/latin.ttf";
        case FontRole::Chinese:
            return "/fonts/chinese.otf";
        case FontRole::Japanese:
            return "/fonts/japanese.otf";
        case FontRole::Arabic:
            return "/fonts/arabic.ttf";
        case FontRole::Fallback:
            return "/fonts/fallback.ttf";
    }
    return "";
}

}  // namespace

std::optional<FontFile> FontSet::findFamily(const std::string& familyName) {
    for (int r = 0; r < kFontRoleCount; ++r) {
        const auto role = static_cast<FontRole>(r);
        std::error_code error;
        if (familyName == family(role) && std::filesystem::exists(packedFile(role), error))
            return FontFile{packedFile(role), 0};
    }
    return std::nullopt;
}

FontSet FontSet::discover(Log& log) {
    std::array<FontFile, kFontRoleCount> files;
    for (int r = 0; r < kFontRoleCount; ++r) {
        const auto role = static_cast<FontRole>(r);
        if (auto file = findFamily(family(role)))
            files[r] = *file;
        else
            log.warning("Text: the page carries no \"" + std::string(family(role)) + "\" for " +
                        fontRoleName(role) + " text; it falls back to the other fonts");
    }
    return fromFiles(files, log);
}

}  // namespace kerbside
