#pragma once
// Parsing a JSON file's text with one position for every fault. The parser's own
// message quotes a line and column counted from wherever the parse started (an element
// of a large scene parsed on its own) and none at all for a number too large for any
// type; here every fault, overflow included, is a byte offset into the text given, and
// the message is the parser's words without a position of their own. Callers add the
// offset of the text inside its file and quote it with lineAndColumn.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kerbside {

struct JsonTextFault {
    std::size_t offset = 0;  // into the text: the offending character, or the start of the number
    std::string message;     // "syntax error while parsing object - unexpected end of input; ..."
};

// Parses `text` into `out`; the fault, if any. `out` is unspecified after a fault.
std::optional<JsonTextFault> parseJsonText(std::string_view text, nlohmann::json& out);
std::optional<JsonTextFault> parseJsonText(std::string_view text, nlohmann::ordered_json& out);

// The whole of a file's text; nothing when it cannot be opened or read. Read in one piece
// of the file's size: a stream's buffer grown to a town's megabytes copies the text over
// and over, into fresh pages each time.
std::optional<std::string> readFileText(const std::filesystem::path& path);

// "line 3, column 14" for a byte offset into `text`, as an editor counts them (from 1).
std::string lineAndColumn(std::string_view text, std::size_t offset);

}  // namespace kerbside
