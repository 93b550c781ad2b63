#pragma once
// UTF-8 as the widgets see it: text is measured and cut in code points, never bytes, so
// that a Cyrillic or CJK string fits and truncates like a Latin one. A byte that does
// not start a valid sequence counts as one character (drawn as U+FFFD), so damaged text
// is measured, never a reason to fail.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside::utf8 {

std::vector<char32_t> decode(std::string_view text);
std::size_t length(std::string_view text);
// The first `maxCodePoints` characters of `text`, cut on a character boundary.
std::string truncate(std::string_view text, std::size_t maxCodePoints);
// What a player typed, as it may enter a text: its valid characters only, without the
// control characters (line breaks, tabs, escapes, U+007F .. U+009F). Invalid bytes are
// dropped here rather than shown as U+FFFD: the keyboard never meant them.
std::string typedText(std::string_view text);
// `text` without its last character: a whole multi-byte sequence, or one damaged byte.
std::string withoutLast(std::string_view text);

}  // namespace kerbside::utf8
