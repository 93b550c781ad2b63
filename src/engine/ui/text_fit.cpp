#include "engine/ui/text_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/utf8.h"

namespace kerbside {

namespace {

// Rounding in the metrics must not cost a character or a line that fits exactly.
constexpr double kSlack = 1e-6;

// Lines that `text` takes when at most `perLine` characters fit on one line.
std::uint64_t linesNeeded(const std::vector<char32_t>& text, std::uint64_t perLine) {
    std::uint64_t lines = 1;
    std::uint64_t used = 0;  // characters on the current line
    std::uint64_t word = 0;  // characters of the word being read
    const auto placeWord = [&] {
        if (word == 0) {
            // A run of spaces: counted while it fits, left hanging at the line's end.
            if (used > 0 && used < perLine) ++used;
            return;
        }
        const std::uint64_t withSpace = used == 0 ? word : used + 1 + word;
        if (withSpace <= perLine) {
            used = withSpace;
            return;
        }
        if (used > 0) ++lines;
        // A word wider than a line fills whole lines, then starts the next.
        const std::uint64_t full = (word - 1) / perLine;
        lines += full;
        used = word - full * perLine;
    };
    for (const char32_t c : text) {
        if (c == U'\n') {
            placeWord();
            ++lines;
            used = word = 0;
        } else if (c == U' ') {
            placeWord();
            word = 0;
        } else {
            ++word;
        }
    }
    placeWord();
    return lines;
}

bool fits(const std::vector<char32_t>& text, double size, Vec2 box, const GlyphMetrics& m) {
    if (text.empty()) return true;
    if (!(box.x > 0) || !(box.y > 0) || !std::isfinite(box.x) || !std::isfinite(box.y)) return false;
    const double perLineExact = static_cast<double>(box.x) / (m.advance * size) + kSlack;
    if (!(perLineExact >= 1)) return false;
    // No line is longer than the whole text, which also keeps the conversion in range.
    const double length = static_cast<double>(text.size());
    const std::uint64_t perLine =
        perLineExact >= length ? text.size() : static_cast<std::uint64_t>(perLineExact);
    const double height = static_cast<double>(linesNeeded(text, perLine)) * m.lineHeight * size;
    return height <= static_cast<double>(box.y) + kSlack;
}

}  // namespace

bool textFits(std::string_view text, int fontSize, Vec2 box, const GlyphMetrics& metrics) {
    return fits(utf8::decode(text), std::max(fontSize, 1), box, metrics);
}

int bestFitFontSize(std::string_view text, Vec2 box, int minSize, int maxSize, const GlyphMetrics& metrics) {
    const int low = std::max(minSize, 1);
    const int high = std::max(maxSize, low);
    const std::vector<char32_t> decoded = utf8::decode(text);
    if (fits(decoded, high, box, metrics)) return high;
    // Fitting only gets harder as the size grows: search for the last size that fits.
    std::int64_t lo = low, hi = high;  // lo is the answer so far, hi never fits
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (fits(decoded, static_cast<double>(mid), box, metrics))
            lo = mid;
        else
            hi = mid;
    }
    return static_cast<int>(lo);
}

}  // namespace kerbside
