// The sheet's JSON read back as written, damaged sheets refused by name, and the SVG map
// parsed as XML with a marker per verdict and a legend.

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "sheet/sheet_json.h"
#include "sheet/sheet_svg.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;

// Values the file keeps exactly (milliseconds, centimetres), so a read-back is equal.
DriveSheet smallSheet() {
    DriveSheet s;
    s.lesson = 7;
    s.scene = 2;
    s.outcome = "completed";
    s.time = 61.5;
    JournalEntry stop;
    stop.time = 12.25;
    stop.position = {10.5f, 0.25f, -40};
    stop.rule = 20;
    stop.name = "did not stop at the stop line";
    stop.zone = "/Level7/Zones/Stop <A&B>";
    stop.cashBefore = 250;
    stop.cashAfter = 230;
    stop.buzzer = true;
    stop.counts = "mistake";
    stop.evidence = {{"speed", 31, "km/h", {}}, {"stood", 0, "s", {}}};
    JournalEntry light = stop;
    light.time = 20;
    light.position = {60, 0.25f, -40};
    light.rule = 40;
    light.name = "passed the light correctly";
    light.cashBefore = 230;
    light.cashAfter = 330;
    light.buzzer = false;
    light.counts = "";
    light.evidence = {{"light", std::nullopt, "", "green"}};
    JournalEntry sign;
    sign.kind = JournalEntry::Kind::Instruction;
    sign.time = 21;
    sign.rule = 16;
    sign.name = "SSIFunc";
    sign.evidence = {{"shown", 4, "s", {}}};
    s.entries = {stop, light, sign};
    for (int i = 0; i <= 20; ++i)
        s.track.push_back({i * 0.25, {static_cast<float>(i * 4), 0.25f, -40}, static_cast<float>(i * 4)});
    s.countsMistakes = true;
    s.mistakesLeft = 5;
    s.mistakesOf = 6;
    s.damageLeft = 3;
    s.damageOf = 3;
    s.cashScore = 330;
    s.payoutCash = 5000;
    s.payoutGold = 5;
    s.savedTotalCash = 45000;
    s.savedTotalGold = 60;
    return s;
}

TEST(SheetJson, ReadsBackWhatItWrote) {
    const DriveSheet sheet = smallSheet();
    const json written = sheetToJson(sheet);
    EXPECT_EQ(written["format"], kSheetFormat);
    EXPECT_EQ(written["version"], DriveSheet::kVersion);
    std::string error;
    const std::optional<DriveSheet> read = sheetFromJson(json::parse(written.dump()), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, sheet);
    EXPECT_EQ(sheetToJson(*read).dump(), written.dump());
}

TEST(SheetJson, ADamagedSheetIsRefusedNamingThePlace) {
    const json good = sheetToJson(smallSheet());
    const struct {
        const char* what;
        json::json_pointer at;
        json value;
        const char* error;
    } cases[] = {
        {"a newer version", json::json_pointer("/version"), 2, "version 2"},
        {"another format", json::json_pointer("/format"), "x", "\"format\""},
        {"a lesson past 32 bits", json::json_pointer("/lesson"), 1e12, "\"lesson\" is not a whole number"},
        {"a cash change in text", json::json_pointer("/entries/1/cash_after"), "330",
         "entries[1]: \"cash_after\""},
        {"a two-number position", json::json_pointer("/entries/0/position"), {1, 2}, "entries[0].position"},
        {"an unknown kind", json::json_pointer("/entries/2/kind"), "note", "entries[2]: \"kind\""},
        {"a far-away track point", json::json_pointer("/track/3"), {1, 1e30, 0, 0, 0}, "track[3]"},
        {"no payout", json::json_pointer("/payout"), json::object(), "payout: \"cash\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json bad = good;
        bad[c.at] = c.value;
        std::string error;
        EXPECT_FALSE(sheetFromJson(bad, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The SVG as libxml2 reads it: well-formed, or the test fails with the parser's word.
class ParsedSvg {
  public:
    explicit ParsedSvg(const std::string& text) {
        doc_ = xmlReadMemory(text.data(), static_cast<int>(text.size()), "sheet.svg", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (doc_) {
            xpath_ = xmlXPathNewContext(doc_);
            xmlXPathRegisterNs(xpath_, BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
        }
    }
    ~ParsedSvg() {
        if (xpath_) xmlXPathFreeContext(xpath_);
        if (doc_) xmlFreeDoc(doc_);
    }
    bool wellFormed() const { return doc_ != nullptr; }
    // The text of every node the XPath expression finds.
    std::vector<std::string> all(const char* expression) const {
        std::vector<std::string> out;
        xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST expression, xpath_);
        if (found && found->nodesetval)
            for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
                xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
                out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                xmlFree(text);
            }
        xmlXPathFreeObject(found);
        return out;
    }

  private:
    xmlDocPtr doc_ = nullptr;
    xmlXPathContextPtr xpath_ = nullptr;
};

TEST(SheetSvg, IsAMapWithAMarkerPerVerdictAndALegend) {
    TownMap map;
    map.roads.push_back({{40, -0.5f, -40}, 280, 12, 0, "road", "RoadEW0"});
    map.roads.push_back({{0, -0.5f, 0}, 12, 280, 90, "road", "RoadNS0"});
    map.junctions.push_back({0, 0, -40});
    map.zones.push_back({{10, 1, -40}, 12, 3, 0, "stop", "Stop & <go>"});
    map.lanes.push_back({{-100, 0, -37}, {100, 0, -37}});
    const ParsedSvg svg(sheetSvg(smallSheet(), map));
    ASSERT_TRUE(svg.wellFormed());

    EXPECT_EQ(svg.all("//s:g[@class='marker']/s:text"), (std::vector<std::string>{"1", "2"}))
        << "the two verdicts, numbered; the instruction has no marker";
    EXPECT_EQ(svg.all("//s:g[@class='marker']/@data-rule"), (std::vector<std::string>{"20", "40"}));
    EXPECT_EQ(svg.all("//s:g[@id='roads']/s:rect").size(), 2u);
    EXPECT_EQ(svg.all("//s:g[@id='zones']/s:text"), (std::vector<std::string>{"Stop & <go>"}));
    EXPECT_EQ(svg.all("//s:g[@id='junctions']/s:circle").size(), 1u);
    // From 0 up to 80 km/h: each stretch takes the colour of the speed at its end, so the
    // route is one line per band from 3 km/h on, in order.
    EXPECT_EQ(svg.all("//s:g[@id='route']/s:polyline/@stroke"),
              (std::vector<std::string>{"#2f9e44", "#e6b800", "#f08c00", "#e03131"}));
    const std::vector<std::string> legend = svg.all("//s:g[@id='legend']/s:text");
    const auto listed = [&](const std::string& text) {
        return std::find(legend.begin(), legend.end(), text) != legend.end();
    };
    EXPECT_TRUE(listed("1. 12.2 s  did not stop at the stop line (-20)"));
    EXPECT_TRUE(listed("2. 20.0 s  passed the light correctly (+100)"));
    EXPECT_TRUE(listed("70 km/h and over"));
}

TEST(SheetSvg, MarkersAtOnePlaceFanOutAndAJumpBreaksTheRoute) {
    DriveSheet sheet = smallSheet();
    sheet.entries[1].position = sheet.entries[0].position + Vec3{0.2f, 0, 0.2f};  // a stop fine, then a sign
    // The car put 200 m away between two points: no line joins them.
    sheet.track = {
        {0, {0, 0, 0}, 20}, {0.25, {1.5f, 0, 0}, 20}, {0.5, {201.5f, 0, 0}, 20}, {0.75, {203, 0, 0}, 20}};
    const ParsedSvg svg(sheetSvg(sheet, TownMap{}));
    ASSERT_TRUE(svg.wellFormed());
    const std::vector<std::string> x = svg.all("//s:g[@class='marker']/s:circle/@cx");
    ASSERT_EQ(x.size(), 2u);
    EXPECT_GE(std::stod(x[1]) - std::stod(x[0]), 18) << "the second marker beside the first, not on it";
    EXPECT_EQ(svg.all("//s:g[@class='marker']/s:line").size(), 1u) << "joined to its place";
    EXPECT_EQ(svg.all("//s:g[@id='route']/s:polyline").size(), 2u);
}

TEST(SheetSvg, NoMarkerOrZoneLabelLiesOnAnother) {
    // A marker moved past one may land on another placed before it: here the third, at
    // the second's place, is moved onto the first, 5 m east, which it must pass too; and
    // more at the same place each go on past all of them.
    DriveSheet sheet = smallSheet();
    JournalEntry east = sheet.entries[1];
    east.position = sheet.entries[0].position + Vec3{5, 0, 0};
    const JournalEntry here = sheet.entries[0];
    sheet.entries = {east};
    sheet.entries.insert(sheet.entries.end(), 7, here);
    // And pairs at one place each along the road: at some of them the second, put a
    // marker's width beside the first, comes out a hair nearer than that in floating point.
    for (int i = 0; i < 12; ++i) {
        JournalEntry pair = here;
        pair.position += Vec3{7.13f * static_cast<float>(i + 2), 0, 0};
        sheet.entries.insert(sheet.entries.end(), 2, pair);
    }
    TownMap map;
    for (const char* label : {"Checkpoint0", "PI", "SRI", "ID", "PAS2", "OW"})  // one spot
        map.zones.push_back({{10, 1, -40}, 3, 3, 0, "sign", label});
    const ParsedSvg svg(sheetSvg(sheet, map));
    ASSERT_TRUE(svg.wellFormed());

    const std::vector<std::string> x = svg.all("//s:g[@class='marker']/s:circle/@cx");
    const std::vector<std::string> y = svg.all("//s:g[@class='marker']/s:circle/@cy");
    ASSERT_EQ(x.size(), 32u);
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i + 1; j < x.size(); ++j)
            EXPECT_GE(std::hypot(std::stod(x[i]) - std::stod(x[j]), std::stod(y[i]) - std::stod(y[j])), 18)
                << "markers " << i + 1 << " and " << j + 1;
    std::vector<double> lines;
    for (const std::string& at : svg.all("//s:g[@id='zones']/s:text/@y")) lines.push_back(std::stod(at));
    ASSERT_EQ(lines.size(), 6u);
    std::sort(lines.begin(), lines.end());
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i] - lines[i - 1], 10) << "each on a line of its own";
}

TEST(SheetSvg, ADriveWithNothingInItStillDrawsTheTown) {
    TownMap map;
    map.roads.push_back({{0, 0, 0}, 12, 280, 0, "road", "RoadNS0"});
    const ParsedSvg svg(sheetSvg(DriveSheet{}, map));
    ASSERT_TRUE(svg.wellFormed());
    EXPECT_TRUE(svg.all("//s:g[@class='marker']").empty());
    EXPECT_EQ(svg.all("//s:g[@id='roads']/s:rect").size(), 1u);
}

}  // namespace
}  // namespace kerbside::testing
