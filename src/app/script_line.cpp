/*
 * Cuts a script line into words with a cursor that only moves forward. stripComment keeps no
 * state, while next(), rest() and atEnd() share the cursor and skip blanks first, so the raw rest
 * can be taken after any number of words.
 */
#include "app/script_line.h"

namespace kerbside {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

std::string_view stripComment(std::string_view line) {
    line = trim(line);
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            // The escaped character is jumped over, so \" does not end the quotes.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inQuotes = false;
            continue;
        }
        if (c == '"') {
            inQuotes = true;
        } else if (c == '#' && (i == 0 || isBlank(line[i - 1])) &&
                   (i == 0 || i + 1 == line.size() || isBlank(line[i + 1]))) {
            // "load 2 # menu" gives "load 2"; "press #pause" stays whole, as a letter follows the
            // '#'.
            return trim(line.substr(0, i));
        }
    }
    return line;
}

void ScriptLine::skipBlanks() {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
}

bool ScriptLine::atEnd() {
    skipBlanks();
    return at_ >= text_.size();
}

// Does not consume the text: a second call returns the same view.
std::string_view ScriptLine::rest() {
    skipBlanks();
    return trim(text_.substr(at_));
}

// Both the end of the line and a bad word give nullopt; only the bad word sets error_.
std::optional<ScriptWord> ScriptLine::next() {
    if (atEnd()) return std::nullopt;
    ScriptWord word;
    if (text_[at_] != '"') {
        const std::size_t start = at_;
        while (at_ < text_.size() && !isBlank(text_[at_])) {
            if (text_[at_] == '"') {
                error_ = "a quote may only start a word: " + std::string(text_.substr(start));
                return std::nullopt;
            }
            ++at_;
        }
        word.text = std::string(text_.substr(start, at_ - start));
        return word;
    }
    // Lets a caller tell "" (an empty word) from the end of the line.
    word.quoted = true;
    const std::size_t open = at_++;
    while (at_ < text_.size() && text_[at_] != '"') {
        // The backslash is dropped and the next character taken as it stands, so \n yields n.
        if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
        word.text += text_[at_++];
    }
    if (at_ >= text_.size()) {
        error_ = "a quote is not closed: " + std::string(text_.substr(open));
        return std::nullopt;
    }
    ++at_;
    if (at_ < text_.size() && !isBlank(text_[at_])) {
        error_ = "a closing quote must be followed by a blank: " + std::string(text_.substr(open));
        return std::nullopt;
    }
    return word;
}

}  // namespace kerbside
