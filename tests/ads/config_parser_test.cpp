// The configuration text: what is taken, and what is refused with where and why.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ads/config/config_parser.h"
#include "ads/config/embedded_config.h"
#include "support/source_tree.h"

namespace kerbside {
namespace {

// Feeds JSON text to parseAdsConfig and checks both outcomes: a filled config, or a problem kind
// with an error that names the place. The accepted texts are the sample file in the source tree,
// the built-in text and a few small documents. withNetworks builds most of the small ones by
// wrapping one value in an otherwise valid document, so a refusal can be pinned on that value. The
// refusals are rows of one table run through a single test body, and the tests share no state.
std::string exampleText() {
    const auto file = testing::sourceTree() / "content/ads/example-config.json";
    std::ifstream in(file);
    std::stringstream text;
    // If the file cannot be opened nothing is copied and the result is an empty string, which the
    // parser refuses as not JSON, so the example test stops at its first assertion.
    text << in.rdbuf();
    return text.str();
}

// Both arguments are pasted in unchecked, which lets the table pass broken values. The second must
// bring its own leading comma: "[]" with ', "BanerPosition": 2' gives {"format": ...,
// "advertiserSettings": [], "BanerPosition": 2}.
std::string withNetworks(const std::string& networks, const std::string& more = "") {
    return R"({"format": "kerbside-ads-config/1", "advertiserSettings": )" + networks + more + "}";
}

TEST(ConfigParser, TheExampleIsTakenWhole) {
    const ConfigParse parsed = parseAdsConfig(exampleText());
    // Must be an ASSERT: the next line dereferences the config, which a refused text does not
    // have.
    ASSERT_TRUE(parsed.config) << parsed.error;
    const AdsConfig& c = *parsed.config;
    EXPECT_EQ(c.ads.mediationMode, MediationMode::PercentMediation);
    EXPECT_TRUE(c.ads.isTestAdsMode);
    // Stops the test on a short list, since the lines below index up to 3.
    ASSERT_EQ(c.ads.advertiserSettings.size(), 4u);
    EXPECT_EQ(c.ads.advertiserSettings[1].advertiser, AdvertiserType::EngineVendor);
    EXPECT_EQ(c.ads.advertiserSettings[1].Data(InfoAdsType::AppId), "house-game-id");
    EXPECT_FALSE(c.ads.advertiserSettings[3].useSDK);
    // The expected values from here on mirror the sample file, so the two have to be edited
    // together.
    EXPECT_EQ(c.ads.advertiserSettings[0].weight, 60);
    EXPECT_EQ(c.banerPosition, 1);
    // An empty optional does not equal one holding true, so a setting that was lost in parsing
    // fails here just as false would.
    EXPECT_EQ(c.smartBanner, std::optional<bool>(true));
    EXPECT_EQ(c.placements.forPlacement("pause").minSeconds, 90);
    EXPECT_EQ(c.placements.forPlacement("show").minSeconds, 0)
        << "an unnamed placement takes the default rule";
    EXPECT_EQ(c.networkKeys.size(), 2u);
}

TEST(ConfigParser, TheBuiltInConfigurationIsTakenAndNamesNoNetwork) {
    const ConfigParse parsed = parseAdsConfig(embeddedConfigText());
    ASSERT_TRUE(parsed.config) << parsed.error;
    EXPECT_TRUE(parsed.config->ads.advertiserSettings.empty());
}

TEST(ConfigParser, EnumerationsReadByNameOrNumber) {
    // One list mixes both spellings of the same enumeration. The numbers are part of the file
    // format: 8 has to stay AppLovin and mode 1 has to stay PercentMediation, or existing
    // configurations would change meaning.
    const ConfigParse parsed = parseAdsConfig(withNetworks(R"([{"advertiser": 8}, {"advertiser": "Heyzap"}])",
                                                           R"(, "mediationMode": 1, "BanerPosition": 0)"));
    ASSERT_TRUE(parsed.config) << parsed.error;
    EXPECT_EQ(parsed.config->ads.advertiserSettings[0].advertiser, AdvertiserType::AppLovin);
    EXPECT_EQ(parsed.config->ads.advertiserSettings[1].advertiser, AdvertiserType::Heyzap);
    EXPECT_EQ(parsed.config->ads.mediationMode, MediationMode::PercentMediation);
    EXPECT_EQ(parsed.config->banerPosition, 0);
}

struct Refusal {
    // Becomes the suffix of the generated test name, so it must be unique and hold letters, digits
    // and underscores only.
    const char* name;
    // Owns its text, because many rows are assembled at run time by withNetworks.
    std::string text;
    ConfigProblem problem;
    const char* where;  // a fragment of the error
};

class ConfigRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ConfigRefusals, AreRefusedWithWhereAndWhy) {
    const Refusal& r = GetParam();
    const ConfigParse parsed = parseAdsConfig(r.text);
    EXPECT_FALSE(parsed.config);
    EXPECT_EQ(parsed.problem, r.problem);
    // Matches a fragment only, so the rest of the message can be reworded, but the path to the
    // offending setting is fixed.
    EXPECT_NE(parsed.error.find(r.where), std::string::npos) << parsed.error;
}

// The weight 18446744073709551615 is 2^64 - 1, which would turn into -1 or pass unnoticed if it
// were narrowed before the range check. The 40 brackets of too_deep are balanced, so the text is
// valid JSON and depth alone is at fault. In too_large the filler by itself is kMaxConfigBytes
// long, so the wrapper around it takes the text over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigRefusals,
    ::testing::Values(
        Refusal{"empty", "", ConfigProblem::NotJson, "not JSON"},
        Refusal{"html", "<html>502 Bad Gateway</html>", ConfigProblem::NotJson, "not JSON"},
        Refusal{"cut_short", R"({"format": "kerbside-ads-config/1", "advertiserSettings": [)",
                ConfigProblem::NotJson, "not JSON"},
        Refusal{"array", "[]", ConfigProblem::WrongShape, "must be a JSON object"},
        Refusal{"no_format", R"({"advertiserSettings": []})", ConfigProblem::WrongShape, "format: missing"},
        Refusal{"other_format", R"({"format": "kerbside-ads-config/2", "advertiserSettings": []})",
                ConfigProblem::WrongShape, "format: must be"},
        Refusal{"no_networks", R"({"format": "kerbside-ads-config/1"})", ConfigProblem::WrongShape,
                "advertiserSettings: missing"},
        Refusal{"misspelt", withNetworks("[]", R"(, "TimeReloadAd": 30)"), ConfigProblem::WrongShape,
                "TimeReloadAd: not a setting"},
        Refusal{"unknown_network", withNetworks(R"([{"advertiser": "MoPub"}])"), ConfigProblem::WrongShape,
                "advertiserSettings[0].advertiser: must be one of"},
        Refusal{"network_number", withNetworks(R"([{"advertiser": 10}])"), ConfigProblem::WrongShape,
                "advertiserSettings[0].advertiser"},
        Refusal{"negative_weight", withNetworks(R"([{"advertiser": "Admob", "weight": -1}])"),
                ConfigProblem::WrongShape, "advertiserSettings[0].weight"},
        Refusal{"huge_weight", withNetworks(R"([{"advertiser": "Admob", "weight": 18446744073709551615}])"),
                ConfigProblem::WrongShape, "advertiserSettings[0].weight"},
        Refusal{"fraction_weight", withNetworks(R"([{"advertiser": "Admob", "weight": 1.5}])"),
                ConfigProblem::WrongShape, "advertiserSettings[0].weight"},
        Refusal{"id_not_text", withNetworks(R"([{"advertiser": "Admob", "infoList": [{"data": 5}]}])"),
                ConfigProblem::WrongShape, "advertiserSettings[0].infoList[0].data: must be a string"},
        Refusal{"string_flag", withNetworks(R"([{"advertiser": "Admob", "useSDK": "true"}])"),
                ConfigProblem::WrongShape, "advertiserSettings[0].useSDK: must be true or false"},
        Refusal{"reload_zero", withNetworks("[]", R"(, "TimeReloadAds": 0)"), ConfigProblem::WrongShape,
                "TimeReloadAds"},
        Refusal{"position_two", withNetworks("[]", R"(, "BanerPosition": 2)"), ConfigProblem::WrongShape,
                "BanerPosition"},
        Refusal{"negative_wait", withNetworks("[]", R"(, "placements": {"win": {"minSeconds": -1}})"),
                ConfigProblem::WrongShape, "placements.win.minSeconds"},
        Refusal{"other_saved_key", withNetworks("[]", R"(, "networkKeys": {"TotalCash": "99999"})"),
                ConfigProblem::WrongShape, "networkKeys.TotalCash: not one of the advertising keys"},
        Refusal{"too_deep", withNetworks(std::string(40, '[') + std::string(40, ']')),
                ConfigProblem::WrongShape, "nests deeper"},
        Refusal{"too_large",
                withNetworks("[]", ", \"sdkLink\": \"" + std::string(kMaxConfigBytes, 'x') + "\""),
                ConfigProblem::TooLarge, "bytes"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ConfigParser, BracketsInsideStringsDoNotCountAsNesting) {
    // Uses 100 brackets, well above the 40 that are refused as real nesting, so a depth count that
    // ignored string quotes would fail here.
    const std::string ids =
        R"([{"advertiser": "Admob", "infoList": [{"data": ")" + std::string(100, '[') + R"("}]}])";
    EXPECT_TRUE(parseAdsConfig(withNetworks(ids)).config);
}

}  // namespace
}  // namespace kerbside
