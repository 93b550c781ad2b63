#pragma once
// Where a line may end, decided on the characters alone, apart from shaping: after a run
// of spaces, after a hyphen inside a word, and between two ideographs or kana (Chinese
// and Japanese are written without spaces), except before closing punctuation, small
// kana and the long-vowel mark, and after opening punctuation, so that "。" or "」"
// never starts a line and "「" never ends one. A '\n' ends its line.

#include <cstdint>
#include <vector>

namespace kerbside::text {

enum class Break : std::uint8_t { None, Allowed, Mandatory };

// breaks[i] says whether a line may end just before character i (i = 0 is always None).
std::vector<Break> lineBreaks(const std::vector<char32_t>& text);

bool isSpace(char32_t c);
// Ideographs, kana and the CJK symbols and full-width forms.
bool isCjk(char32_t c);

}  // namespace kerbside::text
