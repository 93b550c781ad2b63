/*
 * Packs a set of sprites into one RGBA picture, then tells what a rect of that picture would show:
 * opaque, clear or one flat colour. The constructor places the sprites, copies their pixels with
 * repeated edges, and last counts alpha into two tables that coverage() reads. coverage() and
 * uniform() both widen their rect through footprint() and give the cautious answer when it fails.
 * uniform() writes to a shared list although it is const, so calls on one atlas must not overlap
 * across threads. The sprite set is held by reference and must outlive the atlas.
 */
#include "engine/render/gl/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kerbside {

namespace {
// Must be at least 1: footprint() reads one texel beyond a rect, and that texel has to belong to
// the same sprite.
constexpr int kPad = 2;
// With padding on both sides, a sprite can be at most 1020 pixels wide.
constexpr int kWidth = 1024;
constexpr int kWhite = 8;  // the white block's side

// Entry (x, y) of the (width + 1) x (height + 1) table: how many texels above and left of
// it have an alpha that `counts`.
template <class Counts>
std::vector<std::uint32_t> summedArea(const std::vector<std::uint8_t>& rgba, int width, int height,
                                      Counts counts) {
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    const std::size_t stride = w + 1;
    std::vector<std::uint32_t> table(stride * (h + 1), 0);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t at = (y + 1) * stride + x + 1;
            // Row 0 and column 0 stay zero, so edge texels need no special case. With 3 to the
            // left, 4 above, 2 in both and a counted texel: 1 + 3 + 4 - 2 = 6.
            table[at] = (counts(rgba[(y * w + x) * 4 + 3]) ? 1u : 0u) + table[at - 1] + table[at - stride] -
                        table[at - stride - 1];
        }
    return table;
}

}  // namespace

SpriteAtlas::SpriteAtlas(const art::UiSpriteSet& sprites) : sprites_(sprites) {
    const auto& all = sprites.all();
    // Indices are sorted, not sprites, so that entries_ keeps the order of the set.
    std::vector<std::size_t> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return all[a].image.height > all[b].image.height; });

    // Shelves: left to right, a new shelf below when a sprite no longer fits.
    struct Place {
        int x, y;
    };
    std::vector<Place> places(all.size());
    // The white block first, at the top-left.
    int x = kWhite, y = 0, shelf = kWhite;
    for (std::size_t i : order) {
        const int w = all[i].image.width + 2 * kPad, h = all[i].image.height + 2 * kPad;
        // A sprite 100 wide takes 104: at x = 930 it would end at 1034, so it opens a new shelf.
        if (x + w > kWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places[i] = {x + kPad, y + kPad};
        x += w;
        shelf = std::max(shelf, h);
    }
    width_ = kWidth;
    // Doubles up to a power of two: 300 used rows give 512.
    height_ = 1;
    while (height_ < y + shelf) height_ *= 2;
    rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    for (int py = 0; py < kWhite; ++py)
        std::fill_n(rgba_.begin() + static_cast<std::ptrdiff_t>(py) * width_ * 4, kWhite * 4,
                    std::uint8_t{255});
    // The middle of the block, (4, 4): an empty rect there is widened to texels 3 to 5, still all
    // white.
    white_ = {kWhite / 2.0f, kWhite / 2.0f};

    entries_.resize(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const art::TextureData& image = all[i].image;
        // Each pixel of the padded box takes the sprite's nearest pixel.
        for (int py = -kPad; py < image.height + kPad; ++py)
            for (int px = -kPad; px < image.width + kPad; ++px) {
                const int sx = std::clamp(px, 0, image.width - 1), sy = std::clamp(py, 0, image.height - 1);
                const std::size_t from =
                    (static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(sx)) *
                    4;
                const std::size_t to =
                    (static_cast<std::size_t>(places[i].y + py) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(places[i].x + px)) *
                    4;
                std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                            rgba_.begin() + static_cast<std::ptrdiff_t>(to));
            }
        entries_[i].uv = {static_cast<float>(places[i].x), static_cast<float>(places[i].y),
                          static_cast<float>(image.width), static_cast<float>(image.height)};
        entries_[i].pixels = {static_cast<float>(image.width), static_cast<float>(image.height)};
        entries_[i].border = all[i].border;
    }

    // Counted only once the picture is final; a later change to rgba_ would leave both tables
    // stale.
    notOpaque_ = summedArea(rgba_, width_, height_, [](std::uint8_t a) { return a != 255; });
    notClear_ = summedArea(rgba_, width_, height_, [](std::uint8_t a) { return a != 0; });
}

bool SpriteAtlas::footprint(const Rect& uv, Texels& out) const {
    // The width may be negative, as for a mirrored quad, hence min and max. From x = 10 with width
    // 20 the range is 9 up to, not including, 31.
    const float fx0 = std::floor(std::min(uv.x, uv.x + uv.width)) - 1;
    const float fx1 = std::ceil(std::max(uv.x, uv.x + uv.width)) + 1;
    const float fy0 = std::floor(std::min(uv.y, uv.y + uv.height)) - 1;
    const float fy1 = std::ceil(std::max(uv.y, uv.y + uv.height)) + 1;
    // Written as negations so that NaN fails too, and tested before the casts, since a negative
    // float has no valid std::size_t value.
    if (!(fx0 >= 0) || !(fy0 >= 0) || !(fx1 <= static_cast<float>(width_)) ||
        !(fy1 <= static_cast<float>(height_)))
        return false;
    out = {static_cast<std::size_t>(fx0), static_cast<std::size_t>(fy0), static_cast<std::size_t>(fx1),
           static_cast<std::size_t>(fy1)};
    return true;
}

SpriteAtlas::Cover SpriteAtlas::coverage(const Rect& uv) const {
    Texels t;
    if (!footprint(uv, t)) return Cover::Mixed;
    const std::size_t stride = static_cast<std::size_t>(width_) + 1;
    const auto sum = [&](const std::vector<std::uint32_t>& table) {
        // The unsigned steps may wrap below zero on the way, but the final sum comes out right.
        return table[t.y1 * stride + t.x1] - table[t.y0 * stride + t.x1] - table[t.y1 * stride + t.x0] +
               table[t.y0 * stride + t.x0];
    };
    // A footprint is at least 2 x 2 texels, so a zero count is not just an empty rect.
    if (sum(notOpaque_) == 0) return Cover::Opaque;
    if (sum(notClear_) == 0) return Cover::Clear;
    return Cover::Mixed;
}

bool SpriteAtlas::uniform(const Rect& uv, std::array<std::uint8_t, 4>& texel) const {
    constexpr std::size_t kMostLooked = 64 + 2, kMostKept = 256;
    for (const UniformAnswer& seen : uniformSeen_)
        if (seen.uv == uv) {
            texel = seen.texel;
            return seen.uniform;
        }
    Texels t;
    // Refusals are not remembered, and leave `texel` as it was.
    if (!footprint(uv, t) || t.x1 - t.x0 > kMostLooked || t.y1 - t.y0 > kMostLooked) return false;
    const auto at = [&](std::size_t x, std::size_t y) {
        return rgba_.begin() + static_cast<std::ptrdiff_t>((y * static_cast<std::size_t>(width_) + x) * 4);
    };
    bool same = true;
    for (std::size_t y = t.y0; y < t.y1 && same; ++y)
        for (std::size_t x = t.x0; x < t.x1 && same; ++x)
            same = std::equal(at(x, y), at(x, y) + 4, at(t.x0, t.y0));
    std::copy_n(at(t.x0, t.y0), 4, texel.begin());
    // Emptying the whole list keeps the linear search above to at most 256 entries.
    if (uniformSeen_.size() >= kMostKept) uniformSeen_.clear();
    uniformSeen_.push_back({uv, same, texel});
    return same;
}

const SpriteAtlas::Entry& SpriteAtlas::entry(std::string_view name, bool& known) const {
    const int index = sprites_.find(name);
    known = index >= 0;
    // An unknown name gives entry 0, so the set must hold at least one sprite.
    return entries_[static_cast<std::size_t>(std::max(index, 0))];
}

}  // namespace kerbside
