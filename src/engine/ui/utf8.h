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

}  // namespace kerbside::utf8
