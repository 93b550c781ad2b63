#include "engine/core/json_text.h"

#include <fstream>
#include <iterator>

#include "engine/core/json_quick_read.h"

namespace kerbside {

namespace {

// The parser's words without its "[json.exception.parse_error.101] parse error at line
// 1, column 5: " prefix, whose position is not the file's.
std::string withoutPosition(std::string what) {
    if (const auto close = what.find("] ");
        what.starts_with("[json.exception.") && close != std::string::npos)
        what.erase(0, close + 2);
    if (what.starts_with("parse error"))
        if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    return what;
}

// The document parser, told where the text went wrong instead of throwing.
template <class Json>
class PositionedParser : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    explicit PositionedParser(Json& out) : nlohmann::detail::json_sax_dom_parser<Json>(out, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex) {
        JsonTextFault fault;
        // `position` counts the characters read: for a syntax error the offending one is
        // the last of them; a number that overflows has been read whole, so its start is
        // a token's length back.
        const bool overflow = ex.id == 406;
        const std::size_t back = overflow ? lastToken.size() : 1;
        fault.offset = position >= back ? position - back : 0;
        fault.message = withoutPosition(ex.what());
        fault_ = std::move(fault);
        return false;
    }

    std::optional<JsonTextFault>& fault() { return fault_; }

  private:
    std::optional<JsonTextFault> fault_;
};

template <class Json>
std::optional<JsonTextFault> parse(std::string_view text, Json& out) {
    // Good text is read quickly; the full parser reads the rest and names the fault.
    if (quickReadJson(text, out)) return std::nullopt;
    PositionedParser<Json> parser(out);
    if (Json::sax_parse(text.begin(), text.end(), &parser)) return std::nullopt;
    if (!parser.fault()) return JsonTextFault{text.size(), "the text is not complete JSON"};
    return std::move(parser.fault());
}

}  // namespace

std::optional<JsonTextFault> parseJsonText(std::string_view text, nlohmann::json& out) {
    return parse(text, out);
}

std::optional<JsonTextFault> parseJsonText(std::string_view text, nlohmann::ordered_json& out) {
    return parse(text, out);
}

std::optional<std::string> readFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A file that cannot tell its size (a pipe) is read as it comes, from where it is.
    in.clear();
    if (size > 0 && in.seekg(0)) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    // Whatever the file holds beyond the size it had a moment ago.
    in.clear();
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::string lineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace kerbside
