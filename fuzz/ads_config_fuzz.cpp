// Fuzzes the advertising configuration reader: any bytes are read as a configuration
// the server might send. A damaged or hostile one must be refused with a message, never
// crash, leak or hit undefined behaviour; one that is taken must hold only values in
// their ranges.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/config/config_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kerbside;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ConfigParse parsed = parseAdsConfig(text);
    if (!parsed.config) {
        if (parsed.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const AdsConfig& config = *parsed.config;
    for (const AdvertiserSettings& entry : config.ads.advertiserSettings) {
        if (entry.weight < 0) std::abort();
        const auto type = static_cast<std::int32_t>(entry.advertiser);
        if (type < 0 || type > static_cast<std::int32_t>(AdvertiserType::Unknow)) std::abort();
    }
    if (config.timeReloadAds < 1 || (config.banerPosition != 0 && config.banerPosition != 1)) std::abort();
    return 0;
}
