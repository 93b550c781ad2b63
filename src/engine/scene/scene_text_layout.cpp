/*
 * Finds where the top-level members of a scene text begin and end, without building any values.
 * scanSceneText walks the outer object and uses Scanner to jump over keys and values; for the two
 * splittable arrays it makes a second pass over the value to record the span of each element.
 * Positions are byte offsets into the one text, and npos from a skip means the text could not be
 * followed, which ends the scan with no layout.
 */
#include "engine/scene/scene_text_layout.h"

#include <algorithm>

namespace kerbside {

namespace {

constexpr std::size_t npos = std::string_view::npos;

class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::size_t skipSpace(std::size_t at) const {
        while (at < text_.size() &&
               (text_[at] == ' ' || text_[at] == '\n' || text_[at] == '\r' || text_[at] == '\t'))
            ++at;
        return at;
    }

    // `at` is on the opening quote; returns one past the closing quote.
    std::size_t skipString(std::size_t at) const {
        for (std::size_t i = at + 1; i < text_.size(); ++i) {
            if (text_[i] == '\\')
                ++i;
            else if (text_[i] == '"')
                return i + 1;
        }
        return npos;
    }

    // One past the end of the value starting at `at` (no leading space).
    std::size_t skipValue(std::size_t at) const {
        if (at >= text_.size()) return npos;
        const char first = text_[at];
        if (first == '"') return skipString(at);
        if (first != '{' && first != '[') {
            std::size_t i = at;
            while (i < text_.size() && !isEndOfScalar(text_[i])) ++i;
            // An empty scalar means a separator or closer stands where a value should, as after
            // the comma in [1,].
            return i == at ? npos : i;
        }
        // The closers still owed, innermost last. For {"a":[1]} it grows to } and ], the ] at
        // offset 7 pops one, the } at offset 8 empties it, and 9 is returned.
        std::vector<char> closers;
        for (std::size_t i = at; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '"') {
                i = skipString(i);
                if (i == npos) return npos;
                // skipString has gone one past the closing quote and the loop adds one more, so
                // without this step back a bracket right after a string would be missed.
                --i;
            } else if (c == '{' || c == '[') {
                closers.push_back(c == '{' ? '}' : ']');
            } else if (c == '}' || c == ']') {
                if (closers.empty() || closers.back() != c) return npos;
                closers.pop_back();
                if (closers.empty()) return i + 1;
            }
        }
        return npos;
    }

    // The elements of the array starting at `at`; false when the brackets do not add up.
    bool splitArray(std::size_t at, std::vector<TextSpan>& elements) const {
        std::size_t i = skipSpace(at + 1);
        // An empty array succeeds with no elements. Inside the loop a closing bracket is accepted
        // only after a value.
        if (i < text_.size() && text_[i] == ']') return true;
        while (i < text_.size()) {
            const std::size_t end = skipValue(i);
            if (end == npos) return false;
            elements.push_back({i, end});
            i = skipSpace(end);
            if (i >= text_.size()) return false;
            if (text_[i] == ']') return true;
            if (text_[i] != ',') return false;
            i = skipSpace(i + 1);
        }
        return false;
    }

  private:
    static bool isEndOfScalar(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }
    std::string_view text_;
};

}  // namespace

std::optional<SceneTextLayout> scanSceneText(std::string_view text) {
    const Scanner scan(text);
    std::size_t i = scan.skipSpace(0);
    if (i >= text.size() || text[i] != '{') return std::nullopt;
    SceneTextLayout layout;
    i = scan.skipSpace(i + 1);
    if (i < text.size() && text[i] == '}')
        i = scan.skipSpace(i + 1);
    else {
        while (true) {
            if (i >= text.size() || text[i] != '"') return std::nullopt;
            const std::size_t keyEnd = scan.skipString(i);
            if (keyEnd == npos) return std::nullopt;
            // keyEnd is one past the closing quote, so two quotes come off the length: "objects"
            // opening at 4 has keyEnd 13, and 13 - 4 - 2 gives its 7 letters.
            const std::string_view key = text.substr(i + 1, keyEnd - i - 2);
            // Keys are compared as raw text, and an escape could spell the same name in other
            // characters, which would slip past the repeat check and the name test below.
            if (key.find('\\') != npos) return std::nullopt;
            const bool repeated = std::any_of(layout.members.begin(), layout.members.end(),
                                              [&](const SceneTextLayout::Member& m) { return m.key == key; });
            if (repeated) return std::nullopt;
            i = scan.skipSpace(keyEnd);
            if (i >= text.size() || text[i] != ':') return std::nullopt;
            i = scan.skipSpace(i + 1);
            const std::size_t valueEnd = scan.skipValue(i);
            if (valueEnd == npos) return std::nullopt;
            SceneTextLayout::Member member{std::string(key), {i, valueEnd}, {}, false};
            if ((key == "objects" || key == "prefabs") && text[i] == '[') {
                if (!scan.splitArray(i, member.elements)) return std::nullopt;
                // Tells an empty array, split with no elements, from a value that was not an array
                // and was never split.
                member.split = true;
            }
            layout.members.push_back(std::move(member));
            i = scan.skipSpace(valueEnd);
            if (i < text.size() && text[i] == ',') {
                i = scan.skipSpace(i + 1);
                continue;
            }
            if (i < text.size() && text[i] == '}') {
                i = scan.skipSpace(i + 1);
                break;
            }
            return std::nullopt;
        }
    }
    // Anything but space after the closing brace also gives up.
    if (i != text.size()) return std::nullopt;
    return layout;
}

}  // namespace kerbside
