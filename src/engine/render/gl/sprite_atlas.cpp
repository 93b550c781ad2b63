#include "engine/render/gl/sprite_atlas.h"

#include <algorithm>
#include <numeric>

namespace kerbside {

namespace {
constexpr int kPad = 2;
constexpr int kWidth = 1024;
constexpr int kWhite = 8;  // the white block's side
}  // namespace

SpriteAtlas::SpriteAtlas(const art::UiSpriteSet& sprites) : sprites_(sprites) {
    const auto& all = sprites.all();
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
    height_ = 1;
    while (height_ < y + shelf) height_ *= 2;
    rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    for (int py = 0; py < kWhite; ++py)
        std::fill_n(rgba_.begin() + static_cast<std::ptrdiff_t>(py) * width_ * 4, kWhite * 4,
                    std::uint8_t{255});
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
}

const SpriteAtlas::Entry& SpriteAtlas::entry(std::string_view name, bool& known) const {
    const int index = sprites_.find(name);
    known = index >= 0;
    return entries_[static_cast<std::size_t>(std::max(index, 0))];
}

}  // namespace kerbside
