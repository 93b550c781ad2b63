/*
 * Splits UTF-8 text into code points. Each public function walks the text with next(), which reads
 * one sequence and returns how many bytes to step over. That step is at least 1 and does not pass
 * the end, so the walks finish on damaged text too, and all of them agree on where a character
 * begins.
 */
#include "engine/ui/utf8.h"

namespace kerbside::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bytes of the sequence starting at `at` (1 for an invalid start) and its code point.
std::size_t next(std::string_view text, std::size_t at, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // There is no bounds check here: callers must keep `at` below text.size().
    const unsigned char lead = byte(at);
    std::size_t size;
    char32_t cp;
    // The smallest code point that needs this many bytes. C1 81 would give 0x41, below 0x80, so it
    // is refused as overlong.
    char32_t minimum;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        size = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        out = kReplacement;
        return 1;
    }
    if (at + size > text.size()) {
        out = kReplacement;
        return 1;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            out = kReplacement;
            // Only the lead byte is used up, so the byte that broke the sequence is read again as
            // a start: E2 41 42 gives U+FFFD, A, B.
            return 1;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out = kReplacement;
        return 1;
    }
    out = cp;
    return size;
}

}  // namespace

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    char32_t cp;
    for (std::size_t at = 0; at < text.size();) {
        at += next(text, at, cp);
        out.push_back(cp);
    }
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    char32_t cp;
    for (std::size_t at = 0; at < text.size(); ++count) at += next(text, at, cp);
    return count;
}

std::string truncate(std::string_view text, std::size_t maxCodePoints) {
    std::size_t at = 0;
    char32_t cp;
    for (std::size_t count = 0; count < maxCodePoints && at < text.size(); ++count) at += next(text, at, cp);
    return std::string(text.substr(0, at));
}

std::string typedText(std::string_view text) {
    std::string out;
    char32_t cp;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = next(text, at, cp);
        // A lone byte past ASCII is a broken sequence (a real U+FFFD takes three).
        const bool broken = size == 1 && static_cast<unsigned char>(text[at]) >= 0x80;
        const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
        if (!broken && !control) out.append(text.substr(at, size));
        at += size;
    }
    return out;
}

std::string withoutLast(std::string_view text) {
    std::size_t last = 0;
    char32_t cp;
    for (std::size_t at = 0; at < text.size();) {
        // Noted before the step, so after the loop it is where the final character starts; empty
        // text leaves it at 0.
        last = at;
        at += next(text, at, cp);
    }
    return std::string(text.substr(0, last));
}

}  // namespace kerbside::utf8
