/*
 * Turns untrusted JSON text into an AdsConfig, or into a problem kind with a message naming the
 * faulty setting. parseAdsConfig() runs the cheap checks first: size, then nesting, then the JSON
 * parse, then Shape, which walks the document from the top and copies values out as it checks
 * them. One fault refuses the whole text, so a caller gets a complete configuration or none.
 * Optional settings that are absent keep the defaults of the structs they would have filled.
 */
#include "ads/config/config_parser.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "state/advert_keys.h"

namespace kerbside {

namespace {

using nlohmann::json;

// The deepest valid path uses 5 levels: the root object, the advertiserSettings list, an entry,
// its infoList and one identifier. A new nested setting has to stay within 16.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxNetworks = 32;
constexpr std::size_t kMaxIds = 8;
constexpr std::size_t kMaxPlacements = 64;
constexpr std::size_t kMaxText = 256;
constexpr std::size_t kMaxPlacementName = 64;
// With 32 networks at this weight the sum is 32,000,000, which a 32-bit integer still holds.
constexpr std::int64_t kMaxWeight = 1'000'000;
constexpr double kMaxMinSeconds = 86'400;

constexpr std::size_t kAdvertiserCount = 10;  // Admob 0 to Unknow 9

// The index is the enumerator's number, so a name found at position i converts straight back to
// AdvertiserType i.
std::array<std::string_view, kAdvertiserCount> advertiserNames() {
    std::array<std::string_view, kAdvertiserCount> names;
    for (std::size_t i = 0; i < kAdvertiserCount; ++i)
        names[i] = advertiserTypeName(static_cast<AdvertiserType>(i));
    return names;
}
// Order matters: the position found here is cast to MediationMode, so the names must follow the
// enumerators' numbers.
constexpr std::array<std::string_view, 2> kMediationNames{"OrderMediation", "PercentMediation"};
constexpr std::array<std::string_view, 2> kPositionNames{"TOP", "BOTTOM"};

// Nesting deeper than any configuration needs is refused before the text is parsed, so
// that a hostile text cannot make the parser or the value's destructor recurse deeply.
bool tooDeep(std::string_view text) {
    // Counts braces and brackets together without matching their kinds; the JSON parser does that
    // later. The seventeenth level open at once refuses the text.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside a string are plain text and must not count: a displayName of "[[[" adds
        // no depth.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) return true;
        } else if (c == '}' || c == ']')
            --depth;
    }
    return false;
}

// The checks return false at the first fault and leave its message in `error`; callers pass the
// false straight up. On failure an output may be partly filled and must be thrown away. `where`
// carries the path of the value, such as "advertiserSettings[2].weight", for the message.
struct Shape {
    std::string error;

    bool fail(const std::string& where, const std::string& what) {
        // The first message wins, so a later, more general one cannot hide it.
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    bool onlyKnown(const json& object, const std::string& where,
                   std::initializer_list<std::string_view> known) {
        // Refuses unknown names instead of ignoring them, so a misspelt "minSecond" is reported
        // rather than silently leaving the default in force. At the root `where` is empty and the
        // key stands alone in the message.
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (std::string_view k : known) found = found || key == k;
            if (!found)
                return fail(where.empty() ? key : where + "." + key,
                            "not a setting of this configuration format");
        }
        return true;
    }

    bool text(const json& value, const std::string& where, std::size_t limit, std::string& out) {
        if (!value.is_string()) return fail(where, "must be a string");
        const auto& s = value.get_ref<const std::string&>();
        // size() counts UTF-8 bytes, so an accented letter can use up two of the limit.
        if (s.size() > limit) return fail(where, "longer than " + std::to_string(limit) + " characters");
        out = s;
        return true;
    }

    bool flag(const json& value, const std::string& where, bool& out) {
        if (!value.is_boolean()) return fail(where, "must be true or false");
        out = value.get<bool>();
        return true;
    }

    bool whole(const json& value, const std::string& where, std::int64_t low, std::int64_t high,
               std::int64_t& out) {
        // The parser stores non-negative whole numbers as unsigned. Comparing those as unsigned
        // first keeps 18446744073709551615 from turning into -1 in the signed read below. The cast
        // of `high` needs it to be non-negative. A negative number passes here and meets the `low`
        // test next; 3.0 is a floating-point value and is refused.
        const bool inRange =
            (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)) ||
            (value.is_number_integer() && !value.is_number_unsigned());
        if (!inRange)
            return fail(where,
                        "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        const std::int64_t v = value.get<std::int64_t>();
        if (v < low || v > high)
            return fail(where,
                        "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        out = v;
        return true;
    }

    // An enumerator by its name or by its number.
    template <std::size_t N>
    bool enumerator(const json& value, const std::string& where, const std::array<std::string_view, N>& names,
                    std::int32_t& out) {
        // Names must match exactly, case included. For the banner position, "BOTTOM" and 1 both
        // give 1.
        if (value.is_string()) {
            const auto& s = value.get_ref<const std::string&>();
            for (std::size_t i = 0; i < N; ++i)
                if (names[i] == s) {
                    out = static_cast<std::int32_t>(i);
                    return true;
                }
        } else if (value.is_number_integer()) {
            std::int64_t v = 0;
            // A number out of range is refused with whole()'s message; an unknown name or a value
            // of another type falls through to the list of names.
            if (!whole(value, where, 0, static_cast<std::int64_t>(N) - 1, v)) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        std::string list;
        for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
        return fail(where, "must be one of " + list + " (or its number 0 to " + std::to_string(N - 1) + ")");
    }

    bool advertiserId(const json& value, const std::string& where, AdvertiserId& out) {
        if (!value.is_object()) return fail(where, "must be an object with \"data\" and \"displayName\"");
        if (!onlyKnown(value, where, {"data", "displayName"})) return false;
        // Reading a missing key with [] from a const json is not allowed, so contains() comes
        // before such reads throughout Shape.
        if (value.contains("data") && !text(value["data"], where + ".data", kMaxText, out.data)) return false;
        if (value.contains("displayName") &&
            !text(value["displayName"], where + ".displayName", kMaxText, out.displayName))
            return false;
        return true;
    }

    bool advertiser(const json& value, const std::string& where, AdvertiserSettings& out) {
        if (!value.is_object()) return fail(where, "must be an object");
        if (!onlyKnown(value, where,
                       {"advertiser", "useSDK", "preprocessorDirective", "sdkLink", "infoList",
                        "directedForChildren", "weight"}))
            return false;
        // The one required member of an entry: without it there is no telling which network the
        // rest belongs to.
        if (!value.contains("advertiser")) return fail(where + ".advertiser", "missing");
        std::int32_t type = 0;
        if (!enumerator(value["advertiser"], where + ".advertiser", advertiserNames(), type)) return false;
        out.advertiser = static_cast<AdvertiserType>(type);
        if (value.contains("useSDK") && !flag(value["useSDK"], where + ".useSDK", out.useSDK)) return false;
        if (value.contains("preprocessorDirective") &&
            !text(value["preprocessorDirective"], where + ".preprocessorDirective", kMaxText,
                  out.preprocessorDirective))
            return false;
        if (value.contains("sdkLink") && !text(value["sdkLink"], where + ".sdkLink", kMaxText, out.sdkLink))
            return false;
        if (value.contains("directedForChildren") &&
            !flag(value["directedForChildren"], where + ".directedForChildren", out.directedForChildren))
            return false;
        if (value.contains("weight")) {
            std::int64_t weight = 0;
            if (!whole(value["weight"], where + ".weight", 0, kMaxWeight, weight)) return false;
            // The narrowing loses nothing, since whole() has capped the value at 1,000,000.
            out.weight = static_cast<std::int32_t>(weight);
        }
        if (value.contains("infoList")) {
            const json& ids = value["infoList"];
            if (!ids.is_array()) return fail(where + ".infoList", "must be a list");
            // Tested before the loop, so a long list is refused without copying any of it.
            if (ids.size() > kMaxIds)
                return fail(where + ".infoList", "more than " + std::to_string(kMaxIds) + " identifiers");
            for (std::size_t i = 0; i < ids.size(); ++i) {
                AdvertiserId id;
                if (!advertiserId(ids[i], where + ".infoList[" + std::to_string(i) + "]", id)) return false;
                out.infoList.push_back(std::move(id));
            }
        }
        return true;
    }

    bool placement(const json& value, const std::string& where, PlacementRule& out) {
        if (!value.is_object()) return fail(where, "must be an object");
        if (!onlyKnown(value, where, {"show", "minSeconds"})) return false;
        if (value.contains("show") && !flag(value["show"], where + ".show", out.show)) return false;
        if (value.contains("minSeconds")) {
            const json& seconds = value["minSeconds"];
            // The type test comes first because get<double>() throws on a non-number. Whole and
            // fractional seconds both pass, as do the ends 0 and 86400. isfinite() is needed
            // because NaN would slip past both comparisons.
            if (!seconds.is_number() || !std::isfinite(seconds.get<double>()) || seconds.get<double>() < 0 ||
                seconds.get<double>() > kMaxMinSeconds)
                return fail(where + ".minSeconds", "must be a number of seconds from 0 to 86400");
            out.minSeconds = seconds.get<double>();
        }
        return true;
    }

    bool placements(const json& value, PlacementRules& out) {
        if (!value.is_object()) return fail("placements", "must be an object of placement names");
        // An entry named "default" counts towards the 64 as well.
        if (value.size() > kMaxPlacements)
            return fail("placements", "more than " + std::to_string(kMaxPlacements) + " placements");
        for (const auto& [name, rule] : value.items()) {
            const std::string where = "placements." + name;
            // The message leaves the name out, as it may be empty or very long.
            if (name.empty() || name.size() > kMaxPlacementName)
                return fail("placements", "a placement name must be 1 to " +
                                              std::to_string(kMaxPlacementName) + " characters");
            // Starts from the struct's defaults, not from the "default" entry. With "default" at
            // 60 seconds, a named placement holding only "show": true gets 0 seconds, not 60.
            PlacementRule parsed;
            if (!placement(rule, where, parsed)) return false;
            // "default" never enters `named`, so looking up that name, like any unlisted one, ends
            // at the fallback.
            if (name == "default")
                out.fallback = parsed;
            else
                out.named.emplace(name, parsed);
        }
        return true;
    }

    bool networkKeys(const json& value, std::vector<std::pair<std::string, std::string>>& out) {
        if (!value.is_object()) return fail("networkKeys", "must be an object of saved key names");
        for (const auto& [name, text_] : value.items()) {
            const std::string where = "networkKeys." + name;
            // The configuration may set only listed advertising keys; without this test it could
            // name any other saved value.
            if (!keys::advertKey(name))
                return fail(where, "not one of the advertising keys the network adapters read");
            std::string parsed;
            if (!text(text_, where, kMaxText, parsed)) return false;
            out.emplace_back(name, std::move(parsed));
        }
        return true;
    }

    // Unknown names are refused before the format is checked, so a text with both faults reports
    // the unknown name.
    bool document(const json& root, AdsConfig& out) {
        if (!root.is_object()) return fail("the configuration", "must be a JSON object");
        if (!onlyKnown(root, "",
                       {"format", "advertiserSettings", "mediationMode", "isTestAdsMode", "TimeReloadAds",
                        "DisableBannerAds", "BanerPosition", "smartBanner", "placements", "networkKeys"}))
            return false;
        if (!root.contains("format"))
            return fail("format", "missing (expected \"" + std::string(kAdsConfigFormat) + "\")");
        // A format of another type, such as a number, compares unequal and gets the same refusal.
        if (root["format"] != kAdsConfigFormat)
            return fail("format", "must be \"" + std::string(kAdsConfigFormat) + "\"");

        if (!root.contains("advertiserSettings"))
            return fail("advertiserSettings", "missing (an empty list means no networks)");
        // Required even when empty, so that leaving it out by mistake is not taken for "no
        // networks".
        const json& networks = root["advertiserSettings"];
        if (!networks.is_array()) return fail("advertiserSettings", "must be a list");
        if (networks.size() > kMaxNetworks)
            return fail("advertiserSettings", "more than " + std::to_string(kMaxNetworks) + " networks");
        for (std::size_t i = 0; i < networks.size(); ++i) {
            AdvertiserSettings entry;
            if (!advertiser(networks[i], "advertiserSettings[" + std::to_string(i) + "]", entry))
                return false;
            // The list keeps the order of the text, and the index in messages counts from 0.
            out.ads.advertiserSettings.push_back(std::move(entry));
        }

        if (root.contains("mediationMode")) {
            std::int32_t mode = 0;
            if (!enumerator(root["mediationMode"], "mediationMode", kMediationNames, mode)) return false;
            out.ads.mediationMode = static_cast<MediationMode>(mode);
        }
        if (root.contains("isTestAdsMode") &&
            !flag(root["isTestAdsMode"], "isTestAdsMode", out.ads.isTestAdsMode))
            return false;
        if (root.contains("TimeReloadAds")) {
            std::int64_t seconds = 0;
            if (!whole(root["TimeReloadAds"], "TimeReloadAds", 1, 3600, seconds)) return false;
            out.timeReloadAds = static_cast<std::int32_t>(seconds);
        }
        if (root.contains("DisableBannerAds") &&
            !flag(root["DisableBannerAds"], "DisableBannerAds", out.disableBannerAds))
            return false;
        // Written straight into the configuration, whose field is already the 32-bit number
        // enumerator() fills.
        if (root.contains("BanerPosition") &&
            !enumerator(root["BanerPosition"], "BanerPosition", kPositionNames, out.banerPosition))
            return false;
        if (root.contains("smartBanner")) {
            // Read through a local so that the optional is set only when the key is present: an
            // explicit false differs from absent.
            bool smart = false;
            if (!flag(root["smartBanner"], "smartBanner", smart)) return false;
            out.smartBanner = smart;
        }
        if (root.contains("placements") && !placements(root["placements"], out.placements)) return false;
        if (root.contains("networkKeys") && !networkKeys(root["networkKeys"], out.networkKeys)) return false;
        return true;
    }
};

// Leaves `config` empty, which is how callers recognise a refusal.
ConfigParse refused(ConfigProblem problem, std::string error) {
    ConfigParse result;
    result.problem = problem;
    result.error = std::move(error);
    return result;
}

}  // namespace

ConfigParse parseAdsConfig(std::string_view text) {
    if (text.size() > kMaxConfigBytes)
        return refused(ConfigProblem::TooLarge, "the configuration is " + std::to_string(text.size()) +
                                                    " bytes, more than the " +
                                                    std::to_string(kMaxConfigBytes) + " allowed");
    if (tooDeep(text))
        return refused(ConfigProblem::WrongShape,
                       "the configuration nests deeper than " + std::to_string(kMaxDepth) + " levels");
    // With exceptions off, bad text yields a discarded value instead of a throw. Empty text and
    // anything after the closing brace count as bad too.
    const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return refused(ConfigProblem::NotJson, "the configuration is not JSON text");
    Shape shape;
    AdsConfig config;
    try {
        if (!shape.document(root, config)) return refused(ConfigProblem::WrongShape, shape.error);
    } catch (const json::exception& e) {
        // The checks above test every type before reading it; this is a last guard.
        return refused(ConfigProblem::WrongShape,
                       std::string("the configuration could not be read: ") + e.what());
    }
    ConfigParse result;
    // Reached only after document() accepted everything, so a half-filled configuration never
    // leaves this function.
    result.config = std::move(config);
    return result;
}

}  // namespace kerbside
