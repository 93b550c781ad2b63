#pragma once
// Reads configuration text into an AdsConfig. Everything is checked: the format tag,
// every field's type and range, the list sizes and the text size; a field the format
// does not know is refused too, so that a misspelt setting is reported instead of
// silently left at its default. The first problem found is reported with where it is
// ("advertiserSettings[1].weight: ...") and nothing is taken from a refused text.
// Safe on any bytes; no exceptions escape.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ads/config/ads_config.h"
#include "ads/config/config_problem.h"

namespace kerbside {

inline constexpr std::string_view kAdsConfigFormat = "kerbside-ads-config/1";
// A real configuration is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kMaxConfigBytes = 64 * 1024;

struct ConfigParse {
    std::optional<AdsConfig> config;
    ConfigProblem problem = ConfigProblem::WrongShape;  // when config is empty
    std::string error;                                  // when config is empty
};

ConfigParse parseAdsConfig(std::string_view text);

}  // namespace kerbside
