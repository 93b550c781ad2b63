#include "engine/text/line_break.h"

#include <algorithm>
#include <iterator>

namespace kerbside::text {

namespace {

bool inList(char32_t c, const char32_t* begin, const char32_t* end) {
    return std::find(begin, end, c) != end;
}

// Characters that may not start a line: closing brackets and quotes, stops and commas,
// small kana, the iteration marks and the long-vowel mark.
bool mayNotStartLine(char32_t c) {
    static constexpr char32_t kList[] = {
        U')',  U']',  U'}',  U',',  U'.',  U':',  U';',  U'!',  U'?',  U'%',  U'\'', U'"',  U'、', U'。',
        U'，', U'．', U'：', U'；', U'？', U'！', U'）', U'］', U'｝', U'」', U'』', U'】', U'〕', U'〉',
        U'》', U'〙', U'〗', U'”',  U'’',  U'・', U'ー', U'〜', U'～', U'ゝ', U'ゞ', U'ヽ', U'ヾ', U'々',
        U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ァ', U'ィ', U'ゥ', U'ェ',
        U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'…',  U'‥',  U'％', U'｡',  U'､'};
    return inList(c, std::begin(kList), std::end(kList));
}

// Characters that may not end a line: opening brackets and quotes.
bool mayNotEndLine(char32_t c) {
    static constexpr char32_t kList[] = {U'(',  U'[',  U'{',  U'（', U'［', U'｛', U'「', U'『', U'【',
                                         U'〔', U'〈', U'《', U'〘', U'〖', U'“',  U'‘',  U'￥', U'＄'};
    return inList(c, std::begin(kList), std::end(kList));
}

bool isWordChar(char32_t c) {
    return !isSpace(c) && !isCjk(c) && c != U'-' && c != U'\n';
}

}  // namespace

// A no-break space is not one: it holds its neighbours together.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303F) ||  // radicals, CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||  // hiragana, katakana
           (c >= 0x31F0 && c <= 0x31FF) ||  // katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<Break> lineBreaks(const std::vector<char32_t>& text) {
    std::vector<Break> breaks(text.size(), Break::None);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t before = text[i - 1], after = text[i];
        if (before == U'\n') {
            breaks[i] = Break::Mandatory;
        } else if (isSpace(after) || after == U'\n') {
            // Spaces hang at the end of the line they follow.
        } else if (mayNotStartLine(after) || mayNotEndLine(before)) {
            // Kept together.
        } else if (isSpace(before)) {
            breaks[i] = Break::Allowed;
        } else if (isCjk(before) || isCjk(after)) {
            breaks[i] = Break::Allowed;
        } else if (before == U'-' && i >= 2 && isWordChar(text[i - 2]) && isWordChar(after)) {
            breaks[i] = Break::Allowed;
        }
    }
    return breaks;
}

}  // namespace kerbside::text
