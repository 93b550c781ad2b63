#pragma once
// A quick reader of well-formed JSON text straight into a document. nlohmann's parser
// reads a character at a time into a token string and then copies the token into the
// document; a town's 2.4 MB scene spends most of its load there. This reader takes the
// text in runs (whitespace, a string's plain characters, a number) and makes each value
// where it belongs. It gives the very document nlohmann's parser would (integers signed
// or unsigned as it types them, doubles rounded the same, the last of repeated keys), and
// it takes only what that parser takes: anything else (bad JSON, a number out of range,
// a \u escape, a byte-order mark, nesting deeper than it goes) it leaves to that parser,
// which says what is wrong and where. So it never changes what a file means, only how
// fast a good one is read.

#include <string_view>

#include <nlohmann/json.hpp>

namespace kerbside {

// True when `text` was read whole into `out`; false when the full parser must read it
// (then `out` is unspecified).
bool quickReadJson(std::string_view text, nlohmann::json& out);
bool quickReadJson(std::string_view text, nlohmann::ordered_json& out);

}  // namespace kerbside
