#pragma once
// One line of a scenario script, read word by word. Words are separated by blanks; a
// word that starts with a double quote runs to the matching quote and may hold blanks
// (\" and \\ inside it stand for a quote and a backslash). Some commands end in a JSON
// value, which is taken as the raw rest of the line so that its own quotes, commas and
// brackets need no escaping.

#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

struct ScriptWord {
    std::string text;  // without its quotes
    bool quoted = false;
};

// The line without its comment and surrounding blanks. A comment is a '#' at the start
// of the line, or a '#' after a blank and before a blank or the end of the line
// ("#pauseButton" names an object; "# why" is a comment), never inside quotes.
std::string_view stripComment(std::string_view line);

class ScriptLine {
  public:
    explicit ScriptLine(std::string_view text) : text_(text) {}

    // The next word; nullopt at the end of the line or on a malformed word (then
    // error() says what was wrong).
    std::optional<ScriptWord> next();
    // Everything after the words read so far, without surrounding blanks.
    std::string_view rest();
    bool atEnd();
    const std::string& error() const { return error_; }

  private:
    void skipBlanks();

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace kerbside
