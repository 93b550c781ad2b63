// The clip catalogue: the game's own clips as synthesised (lengths, levels, loops that
// join, each sounding like what it names), every clip the content names, and what a
// bad catalogue or an unknown clip in a scene is told.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/audio/audio.h"
#include "engine/scene/scene_loader.h"
#include "support/headless.h"
#include "support/source_tree.h"
#include "support/spectrum.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Loads the game's clip file, synthesises its entries and measures the samples: length, peak, loop
// join, strongest tone and brightness over time. The tests share two lazily filled statics, the
// parsed catalogue and a map of samples by clip name, so a clip that several tests ask for is
// synthesised once per process. Other cases hand the synthesiser extreme parameters and the parser
// faulty JSON. The last test installs the same file into a headless runtime and reaches the clips
// through the asset library and the scene loader.
const fs::path kContent = testing::sourceTree() / "content";

// The initialiser runs once, on first use, so a read error is reported in whichever test asks
// first. Later callers then get the empty catalogue without a second message.
const ClipCatalogue& gameCatalogue() {
    static const ClipCatalogue catalogue = [] {
        std::string error;
        auto c = ClipCatalogue::read(kContent / "audio/clips.json", error);
        EXPECT_TRUE(c) << error;
        return c ? *c : ClipCatalogue{};
    }();
    return catalogue;
}

// The name must be in the catalogue, because the result of find is dereferenced. The returned
// reference stays valid while further clips are added, since std::map does not move its elements
// on insertion.
const AudioClip::Samples& samplesOf(const std::string& name) {
    static std::map<std::string, AudioClip::Samples> made;
    auto it = made.find(name);
    if (it == made.end())
        it = made.emplace(name, ClipCatalogue::synthesise(*gameCatalogue().find(name))).first;
    return it->second;
}

TEST(ClipCatalogue, EveryClipHasItsLengthAndPeakAndLoopsJoinWithoutAClick) {
    ASSERT_FALSE(gameCatalogue().entries().empty());
    for (const auto& [name, entry] : gameCatalogue().entries()) {
        SCOPED_TRACE(name);
        const AudioClip::Samples& s = samplesOf(name);
        // Rounding rather than truncating keeps a product that lands just under a whole number
        // from losing a sample.
        EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(entry.seconds * 48000)));
        // Converts the linear peak to decibels relative to full scale: a peak of 0.5 gives about
        // -6.02 dB.
        EXPECT_NEAR(20 * std::log10(peak(s)), entry.peakDb, 0.01)
            << "normalised to its peak, below full scale";
        // The peak alone would pass a clip that is one spike in silence; the RMS needs energy
        // throughout.
        EXPECT_GT(rms(s), 0.01) << "not silent";
        if (!entry.loop) continue;
        // The step from the last sample round to the first is no bigger than the
        // clip's own steps: no click where it joins.
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // This is the one step the loop above cannot see, from the end of the clip back to its
        // start.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    }
}

TEST(ClipCatalogue, ClipsSoundLikeWhatTheyName) {
    // {clip, band searched, where its strongest tone must lie}
    struct Case {
        const char* clip;
        double lo, hi, expectLo, expectHi;
    };
    const Case cases[] = {
        {"car/horn", 300, 700, 405, 535},    // the horn's two notes
        {"ui/buzzer", 60, 400, 135, 146},    // a low buzz
        {"car/engine", 20, 400, 48, 52},     // 1500 rpm of a four-cylinder fires 50 times a second
        {"ui/next", 500, 5000, 1700, 1900},  // a high ping
        {"car/tyre_squeal", 300, 3000, 950, 1150}, {"car/indicator_tick", 500, 6000, 900, 2700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const double hz = dominantHz(samplesOf(c.clip), c.lo, c.hi, 1);
        EXPECT_GE(hz, c.expectLo);
        EXPECT_LE(hz, c.expectHi);
    }
    // Short sounds are short; the music is a few bars long.
    EXPECT_LT(samplesOf("ui/next").size(), 48000u / 10);
    // Half a second is 24000 samples; the music below needs at least 288000, which is six seconds.
    EXPECT_LT(samplesOf("ui/balloon_pop").size(), 48000u / 2);
    EXPECT_GE(samplesOf("music/town").size(), 48000u * 6);
    // The swoosh sweeps up and back: brightest in its middle.
    const AudioClip::Samples& swoosh = samplesOf("ui/swoosh");
    // Gives the power-weighted mean frequency of a slice, whose ends are fractions of the clip.
    // Equal power at 1000 and 3000 Hz would give 2000. A silent slice gives 0/0, and the
    // comparisons below fail on the NaN.
    auto centroid = [&](double from, double to) {
        const std::vector<float> part(swoosh.begin() + static_cast<long>(from * swoosh.size()),
                                      swoosh.begin() + static_cast<long>(to * swoosh.size()));
        double weighted = 0, total = 0;
        for (double hz = 100; hz <= 6000; hz += 50) {
            weighted += hz * powerAt(part, hz);
            total += powerAt(part, hz);
        }
        return weighted / total;
    };
    // The factor of 1.3 asks for a clear rise: if the opening centres on 1000 Hz, the middle must
    // pass 1300.
    const double middle = centroid(0.3, 0.5);
    EXPECT_GT(middle, 1.3 * centroid(0.02, 0.15));
    EXPECT_GT(middle, 1.3 * centroid(0.85, 1.0));
}

TEST(ClipCatalogue, HoldsEveryClipTheContentNames) {
    // Matches a quoted string that starts with clip: and captures the rest as the name. Searching
    // the raw text finds references at any depth, whatever the file's schema.
    const std::regex named("\"clip:([^\"]+)\"");
    std::set<std::string> missing;
    int seen = 0;
    for (const auto& file : fs::recursive_directory_iterator(kContent)) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m, ++seen)
            if (!gameCatalogue().find((*m)[1]))
                missing.insert((*m)[1].str() + " in " + file.path().filename().string());
    }
    // Guards against passing on nothing: with a wrong folder or pattern, the set of missing names
    // would be empty too.
    EXPECT_GT(seen, 5);
    // The message is evaluated only when the check fails, so begin() is not dereferenced on an
    // empty set.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
    for (const char* extra : {"car/engine", "car/indicator_tick", "car/tyre_squeal"})
        EXPECT_TRUE(gameCatalogue().find(extra)) << extra;
}

TEST(ClipCatalogue, AnyNumbersAGeneratorIsGivenMakeFiniteSamplesOfTheLengthAsked) {
    // Parameters that no catalogue entry sets have to be listed here by hand; the loop below adds
    // the names that entries do use.
    std::set<std::string> keys = {"seed", "beatsPerBar", "cylinders"};
    std::set<std::string> generators;
    for (const auto& [name, entry] : gameCatalogue().entries()) {
        generators.insert(entry.generator);
        for (const auto& [key, value] : entry.params.items()) keys.insert(key);
    }
    for (const std::string& generator : generators)
        for (double v : {-1e9, -1.0, 0.0, 0.5, 1e9}) {
            SCOPED_TRACE(generator + " " + std::to_string(v));
            ClipCatalogue::Entry e;
            e.generator = generator;
            e.seconds = 0.05;
            // Each generator gets the whole set of keys, including those meant for others, all
            // with the same value.
            for (const std::string& key : keys) e.params[key] = v;
            const AudioClip::Samples s = ClipCatalogue::synthesise(e);
            // 0.05 s at 48000 samples a second is 2400, whatever the parameters say.
            ASSERT_EQ(s.size(), 2400u);
            for (float x : s) ASSERT_TRUE(std::isfinite(x) && std::abs(x) <= 1.0f);
        }
}

TEST(ClipCatalogue, ABadCatalogueIsRefusedNamingTheClipAndTheFault) {
    struct Case {
        const char* clips;
        const char* message;
    };
    const Case cases[] = {
        {R"({"a": {"generator": "kazoo", "seconds": 1}})", "clip \"a\": no generator \"kazoo\""},
        {R"({"a": {"generator": "horn"}})", "clip \"a\": \"seconds\" must be"},
        {R"({"a": {"generator": "horn", "seconds": -1}})", "clip \"a\": \"seconds\" must be"},
        {R"({"a": {"generator": "horn", "seconds": 1, "params": {"lowHz": "loud"}}})", "parameter \"lowHz\""},
        {R"({"a": {"generator": "horn", "seconds": 1, "peakDb": 3}})", "\"peakDb\""},
        {R"({"a": {"generator": "horn", "seconds": 1, "volume": 3}})", "unknown key \"volume\""},
        {R"({"b": {"sameAs": "nothing"}})", "clip \"b\": \"sameAs\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clips);
        std::string error;
        // The wrapper supplies a valid format, so the fault inside the clips object is the one
        // left to report.
        EXPECT_FALSE(
            ClipCatalogue::parse({{"format", "kerbside-clips/1"}, {"clips", json::parse(c.clips)}}, error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.message));
    }
    std::string error;
    EXPECT_FALSE(ClipCatalogue::parse({{"clips", json::object()}}, error));
    EXPECT_THAT(error, ::testing::HasSubstr("kerbside-clips/1"));
}

class CatalogueInRuntime : public HeadlessTest {
  protected:
    // The catalogue goes in during construction, before the test body asks for clips. EXPECT is
    // used because the ASSERT macros return from the function, which a constructor does not allow.
    CatalogueInRuntime() { EXPECT_TRUE(installClipCatalogue(runtime, kContent / "audio/clips.json")); }
};

TEST_F(CatalogueInRuntime, ClipsTakeTheirLengthAndSamplesAndAnUnknownNameInASceneIsRefused) {
    auto horn = runtime.assets().get<AudioClip>("car/horn");
    EXPECT_NEAR(horn->length(), 0.8, 1e-9);
    ASSERT_TRUE(horn->samples());
    EXPECT_EQ(horn->samples()->size(), 38400u);
    EXPECT_EQ(horn->samples(), horn->samples()) << "made once, shared";
    // An unknown name still yields a clip object, only one without samples, so code can hold and
    // play it. The scene below is held to a stricter rule.
    EXPECT_FALSE(runtime.assets().get<AudioClip>("made/up")->samples())
        << "code may ask for any name: silent";

    const char* scene = R"({"format": "kerbside-scene/1", "objects": [
        {"name": "Car", "children": [{"name": "Horn", "components": [{"type": "AudioSource",
            "fields": {"clip": "clip:car/hooter"}}]}]}]})";
    // Parsing succeeds because the text is well formed and its types are known; the clip name is
    // refused later, when the document is loaded.
    const ParseResult parsed = parseSceneText(scene, "street.json", runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    EXPECT_FALSE(runtime.scenes().loadDocument(*parsed.document, 0, error));
    EXPECT_THAT(error, ::testing::HasSubstr("/Car/Horn"));
    EXPECT_THAT(error, ::testing::HasSubstr("no clip named \"car/hooter\""));
}

}  // namespace
}  // namespace kerbside::testing
