// The quick JSON reader: the document it reads is the full parser's, number types
// included, and what it does not take is left to the full parser, which says what is
// wrong (or reads it, when it is good JSON the quick reader does not handle).

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/json_quick_read.h"
#include "engine/core/json_text.h"
#include "support/source_tree.h"

namespace kerbside::testing {
namespace {

// Equal and of the same type all the way down: nlohmann's == calls 1u and 1 equal, but
// a field reader may tell an unsigned from a signed integer.
template <class Json>
::testing::AssertionResult sameDocument(const Json& a, const Json& b, const std::string& where = "/") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << where << ": " << a.type_name() << " against " << b.type_name()
                                             << " (" << a.dump() << ", " << b.dump() << ")";
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": member counts differ";
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                return ::testing::AssertionFailure()
                       << where << ": key " << ia.key() << " against " << ib.key();
            if (auto same = sameDocument(*ia, *ib, where + ia.key() + "/"); !same) return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": lengths differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto same = sameDocument(a[i], b[i], where + std::to_string(i) + "/"); !same) return same;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        // Bit for bit: the same rounding, the sign of zero included.
        const double x = a.template get<double>(), y = b.template get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

template <class Json>
::testing::AssertionResult readsAsTheFullParser(const std::string& text) {
    Json quick;
    if (!quickReadJson(text, quick)) return ::testing::AssertionFailure() << "not read quickly: " << text;
    return sameDocument(quick, Json::parse(text));
}

TEST(JsonQuickReadTest, ReadsGoodTextAsTheFullParserDoes) {
    const char* cases[] = {
        R"({"format": "kerbside-scene/1", "objects": [{"name": "Car", "position": [1.5, -2, 0.25]}]})",
        " \n\t\r[ ] ",
        "{}",
        "[[], {}, [[[]]], {\"a\": {\"b\": []}}]",
        "[[1, 2, 3], [4, [5, 6, [7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, [18, 19]], 20]], 21]",
        "[true, false, null]",
        R"("plain")",
        // escapes and UTF-8 of two, three and four bytes
        R"(["a\"b\\c\/d\be\ff\ng\rh\ti", "Straße", "駐車", "🚗"])",
        // integers: unsigned when not negative, signed when negative, a double when too long
        ("[0, -0, 7, -7, 18446744073709551615, 18446744073709551616, -9223372036854775808, "
         "-9223372036854775809]"),
        // doubles, rounded as strtod rounds them
        "[0.1, -0.0, 1.5e3, 1E-2, 2.5e+2, 0.30000000000000004, 1.7976931348623157e308, 4.9e-324, "
        "123456789.123]",
        // a repeated key keeps its first place and takes the last value
        R"({"b": 1, "a": 2, "b": [3]})",
    };
    for (const char* text : cases) {
        EXPECT_TRUE(readsAsTheFullParser<nlohmann::json>(text)) << text;
        EXPECT_TRUE(readsAsTheFullParser<nlohmann::ordered_json>(text)) << text;
    }
}

TEST(JsonQuickReadTest, LeavesEverythingElseToTheFullParser) {
    struct Case {
        std::string text;
        bool goodJson;  // what the full parser makes of it
    };
    const Case cases[] = {
        {"", false},
        {"  ", false},
        {"01", false},
        {"1.", false},
        {"-", false},
        {"1e", false},
        {"[1,]", false},
        {"[1 2]", false},
        {R"({"a" 1})", false},
        {R"({"a": 1,})", false},
        {R"({a: 1})", false},
        {"[1] x", false},
        {"tru", false},
        {"nul", false},
        {"\"open", false},
        {"\"a\tb\"", false},              // a raw control character
        {"\"\\x\"", false},               // an unknown escape
        {"\"\xC0\xAF\"", false},          // an overlong form
        {"\"\xED\xA0\x80\"", false},      // a surrogate
        {"\"\xF4\x90\x80\x80\"", false},  // past U+10FFFF
        {"\"\xE2\x82\"", false},          // cut short
        {"\"\x80\"", false},              // a lone continuation byte
        {"1e400", false},                 // too large for any type
        {R"("caf\u00e9")", true},
        {R"("\ud83d\ude97")", true},
        {"\xEF\xBB\xBF[1]", true},  // a byte-order mark
        {"1e-400", true},           // rounds to zero
        {std::string(300, '[') + std::string(300, ']'), true},
    };
    for (const Case& c : cases) {
        nlohmann::json quick;
        EXPECT_FALSE(quickReadJson(c.text, quick)) << c.text;
        nlohmann::json full;
        const std::optional<JsonTextFault> fault = parseJsonText(c.text, full);
        EXPECT_EQ(!fault, c.goodJson) << c.text;
        if (!fault) {
            EXPECT_TRUE(sameDocument(full, nlohmann::json::parse(c.text))) << c.text;
        }
    }
}

// Every JSON file the game ships (texts, layouts, the road plan, the art catalogue).
TEST(JsonQuickReadTest, ReadsEveryContentFileAsTheFullParserDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceTree() / "content")) {
        if (entry.path().extension() != ".json") continue;
        const std::optional<std::string> text = readFileText(entry.path());
        ASSERT_TRUE(text) << entry.path();
        EXPECT_TRUE(readsAsTheFullParser<nlohmann::json>(*text)) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kerbside::testing
