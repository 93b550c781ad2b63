/*
 * Asks fontconfig for each role's family in its regular upright cut and accepts the answer only if
 * it bears that exact name. discover() loads one configuration, uses it for every role and passes
 * each file found to add(); findFamily() loads and frees a configuration for its single question.
 */
#include "engine/text/font_set.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

#include "engine/core/log.h"

// The desktop finds each role's family through fontconfig.
namespace kerbside {

namespace {

std::optional<FontFile> findIn(FcConfig* config, const std::string& familyName) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before the match: FcFontMatch expects a pattern already
    // completed by the configuration's rules and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::optional<FontFile> found;
    if (match) {
        // fontconfig always answers with something; only the family itself will do.
        bool sameFamily = false;
        // A font can list several family names, for instance one per language, so the whole list
        // is searched and not just its first entry.
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(name), familyName.c_str()) == 0) sameFamily = true;
        FcChar8* path = nullptr;
        int index = 0;
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The path belongs to the match pattern, so it is copied into the FontFile before that
            // pattern is destroyed. The index stays 0 if the pattern has none.
            found = FontFile{reinterpret_cast<const char*>(path), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

std::optional<FontFile> FontSet::findFamily(const std::string& familyName) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<FontFile> found = findIn(config, familyName);
    FcConfigDestroy(config);
    return found;
}

FontSet FontSet::discover(Log& log) {
    FontSet set;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) log.error("Text: fontconfig could not load its configuration");
    // Without a configuration the loop is skipped, so one error is logged instead of a warning per
    // role, and the set comes back empty.
    for (int r = 0; r < kFontRoleCount && config; ++r) {
        const auto role = static_cast<FontRole>(r);
        if (auto file = findIn(config, family(role))) {
            set.add(role, *file, log);
        } else {
            log.warning("Text: fontconfig has no \"" + std::string(family(role)) + "\" for " +
                        fontRoleName(role) + " text; it falls back to the other fonts");
        }
    }
    if (config) FcConfigDestroy(config);
    return set;
}

}  // namespace kerbside
