#include "engine/core/json_quick_read.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/number_text.h"

namespace kerbside {

namespace {

// Deeper than this the full parser (which keeps its own stack) reads the text, so a
// hostile file cannot run this reader's recursion out of stack.
constexpr int kMaxQuickDepth = 256;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class Json>
class QuickReader {
  public:
    explicit QuickReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool readDocument(Json& out) {
        skipSpace();
        if (!readValue(out, 0)) return false;
        skipSpace();
        return at_ == end_;
    }

  private:
    using String = typename Json::string_t;

    void skipSpace() {
        for (;;) {
            // An indented file is mostly runs of spaces: eight at a time.
            while (end_ - at_ >= 8) {
                std::uint64_t eight;
                std::memcpy(&eight, at_, sizeof eight);
                if (eight != 0x2020202020202020ull) break;
                at_ += 8;
            }
            if (at_ == end_ || (*at_ != ' ' && *at_ != '\n' && *at_ != '\r' && *at_ != '\t')) return;
            ++at_;
        }
    }

    bool readValue(Json& out, int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{':
                return readObject(out, depth + 1);
            case '[':
                return readArray(out, depth + 1);
            case '"': {
                String text;
                if (!readString(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return readWord("true", out, Json(true));
            case 'f':
                return readWord("false", out, Json(false));
            case 'n':
                return readWord("null", out, Json(nullptr));
            default:
                return readNumber(out);
        }
    }

    bool readWord(std::string_view word, Json& out, Json value) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        out = std::move(value);
        return true;
    }

    bool readObject(Json& out, int depth) {
        if (depth > kMaxQuickDepth) return false;
        ++at_;  // '{'
        out = Json::object();
        auto& members = out.template get_ref<typename Json::object_t&>();
        skipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            if (at_ == end_ || *at_ != '"') return false;
            String key;
            if (!readString(key)) return false;
            skipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            skipSpace();
            // A repeated key keeps its place and takes the later value, as the full parser does.
            if (!readValue(members[std::move(key)], depth)) return false;
            skipSpace();
            if (at_ == end_) return false;
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',') return false;
            ++at_;
            skipSpace();
        }
    }

    bool readArray(Json& out, int depth) {
        if (depth > kMaxQuickDepth) return false;
        ++at_;  // '['
        skipSpace();
        // The items gather on a stack shared by every level and move into an array of
        // their number: a vector grown item by item takes three blocks for [x, y, z].
        const std::size_t first = pending_.size();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            out = Json::array();
            return true;
        }
        for (;;) {
            // Read aside: an array inside this one grows the stack under a reference.
            Json item;
            if (!readValue(item, depth)) return false;
            pending_.push_back(std::move(item));
            skipSpace();
            if (at_ == end_) return false;
            if (*at_ == ']') {
                ++at_;
                break;
            }
            if (*at_ != ',') return false;
            ++at_;
            skipSpace();
        }
        const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(first);
        out = Json::array();
        auto& items = out.template get_ref<typename Json::array_t&>();
        items.reserve(pending_.size() - first);
        std::move(begin, pending_.end(), std::back_inserter(items));
        pending_.erase(begin, pending_.end());
        return true;
    }

    // A string's text, its escapes undone; at the opening quote.
    bool readString(String& text) {
        ++at_;  // '"'
        for (;;) {
            const char* run = at_;
            while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
                   static_cast<unsigned char>(*at_) < 0x80)
                ++at_;
            text.append(run, at_);
            if (at_ == end_) return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!readEscape(text)) return false;
            } else if (c >= 0x80) {
                if (!readMultibyte(text)) return false;
            } else {
                return false;  // a control character: the full parser names it
            }
        }
    }

    bool readEscape(String& text) {
        if (end_ - at_ < 2) return false;
        const char c = at_[1];
        char plain = 0;
        switch (c) {
            case '"':
                plain = '"';
                break;
            case '\\':
                plain = '\\';
                break;
            case '/':
                plain = '/';
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            default:
                return false;  // \u (surrogate pairs and all) and bad escapes
        }
        text.push_back(plain);
        at_ += 2;
        return true;
    }

    // One UTF-8 sequence, taken only when well-formed (no overlong form, no surrogate,
    // nothing past U+10FFFF), as the full parser demands.
    bool readMultibyte(String& text) {
        const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
        const auto in = [](unsigned char b, unsigned char low, unsigned char high) {
            return b >= low && b <= high;
        };
        const unsigned char lead = byte(0);
        std::ptrdiff_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (in(lead, 0xC2, 0xDF)) {
            length = 2;
        } else if (in(lead, 0xE0, 0xEF)) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (in(lead, 0xF0, 0xF4)) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end_ - at_ < length || !in(byte(1), low, high)) return false;
        for (std::ptrdiff_t i = 2; i < length; ++i)
            if (!in(byte(i), 0x80, 0xBF)) return false;
        text.append(at_, at_ + length);
        at_ += length;
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? typed as the full parser types it:
    // without a fraction or exponent a signed (negative) or unsigned integer when it
    // fits, a double otherwise.
    bool readNumber(Json& out) {
        const char* start = at_;
        const char* p = at_;
        if (p != end_ && *p == '-') ++p;
        if (p == end_ || !isDigit(*p)) return false;
        if (*p == '0') {
            ++p;
        } else {
            while (p != end_ && isDigit(*p)) ++p;
        }
        bool integer = true;
        if (p != end_ && *p == '.') {
            integer = false;
            ++p;
            if (p == end_ || !isDigit(*p)) return false;
            while (p != end_ && isDigit(*p)) ++p;
        }
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            integer = false;
            ++p;
            if (p != end_ && (*p == '+' || *p == '-')) ++p;
            if (p == end_ || !isDigit(*p)) return false;
            while (p != end_ && isDigit(*p)) ++p;
        }
        at_ = p;
        if (integer) {
            if (*start == '-') {
                typename Json::number_integer_t value = 0;
                if (const auto [end, fault] = std::from_chars(start, p, value);
                    fault == std::errc() && end == p) {
                    out = value;
                    return true;
                }
            } else {
                typename Json::number_unsigned_t value = 0;
                if (const auto [end, fault] = std::from_chars(start, p, value);
                    fault == std::errc() && end == p) {
                    out = value;
                    return true;
                }
            }
        }
        // Correctly rounded, as strtod is; out of range (either way) is the full parser's to judge.
        typename Json::number_float_t value = 0;
        const auto [end, fault] = readDecimal(start, p, value);
        if (fault != std::errc() || end != p) return false;
        out = value;
        return true;
    }

    const char* at_;
    const char* end_;
    std::vector<Json> pending_;  // the items of the arrays being read, innermost last
};

}  // namespace

bool quickReadJson(std::string_view text, nlohmann::json& out) {
    return QuickReader<nlohmann::json>(text).readDocument(out);
}

bool quickReadJson(std::string_view text, nlohmann::ordered_json& out) {
    return QuickReader<nlohmann::ordered_json>(text).readDocument(out);
}

}  // namespace kerbside
