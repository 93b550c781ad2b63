// picture_check: checks a rendered picture the way a tester looking at it would, one
// check per argument group, and prints what it measured. Exit 0 when every check held,
// 1 when one did not, 2 for a picture that cannot be read or a check it does not know.
//
//   picture_check FILE.png CHECK...
//   varied                            the picture is not one flat colour
//   colour  X0 Y0 X1 Y1 R G B TOL F   at least fraction F of the box is within TOL of R G B
//   count   X0 Y0 X1 Y1 R0 G0 B0 R1 G1 B1 N
//                                     at least N pixels of the box lie in the colour box
//   darker  X0 Y0 X1 Y1 L             the box's mean brightness (0-255) is below L
//
// Boxes are fractions of the picture's width and height from its top-left corner.

#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

struct Box {
    int x0, y0, x1, y1;
    long pixels() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
};

Box box(const Picture& p, char** a) {
    const auto edge = [](const char* text, int size) {
        const double f = std::atof(text);
        return std::max(0, std::min(size, static_cast<int>(std::lround(f * size))));
    };
    return {edge(a[0], p.width), edge(a[1], p.height), edge(a[2], p.width), edge(a[3], p.height)};
}

template <class F>
void each(const Picture& p, const Box& b, F&& f) {
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) f(p.at(x, y));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_check FILE.png CHECK...\n");
        return 2;
    }
    Picture picture;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(argv[1], &picture.width, &picture.height, &channels, 4), stbi_image_free);
    if (!data) {
        std::fprintf(stderr, "picture_check: %s cannot be read: %s\n", argv[1], stbi_failure_reason());
        return 2;
    }
    picture.rgba.assign(data.get(),
                        data.get() + static_cast<std::size_t>(picture.width) * picture.height * 4);
    bool allHeld = true;
    for (int i = 2; i < argc;) {
        const std::string check = argv[i];
        const auto need = [&](int n) {
            if (i + n >= argc) {
                std::fprintf(stderr, "picture_check: %s needs %d numbers\n", check.c_str(), n);
                std::exit(2);
            }
        };
        bool held = false;
        char line[256];
        if (check == "varied") {
            std::set<int> colours;
            for (std::size_t k = 0; k < picture.rgba.size(); k += 4)
                colours.insert((picture.rgba[k] >> 3) << 10 | (picture.rgba[k + 1] >> 3) << 5 |
                               (picture.rgba[k + 2] >> 3));
            held = colours.size() >= 16;
            std::snprintf(line, sizeof line, "varied: %zu colours", colours.size());
            i += 1;
        } else if (check == "colour") {
            need(9);
            const Box b = box(picture, argv + i + 1);
            const int r = std::atoi(argv[i + 5]), g = std::atoi(argv[i + 6]), bl = std::atoi(argv[i + 7]);
            const int tol = std::atoi(argv[i + 8]);
            const double want = std::atof(argv[i + 9]);
            long near = 0;
            each(picture, b, [&](const unsigned char* px) {
                near +=
                    std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - bl) <= tol;
            });
            const double fraction =
                b.pixels() ? static_cast<double>(near) / static_cast<double>(b.pixels()) : 0;
            held = fraction >= want;
            std::snprintf(line, sizeof line, "colour %d %d %d within %d: %.3f of the box (wanted %.3f)", r, g,
                          bl, tol, fraction, want);
            i += 10;
        } else if (check == "count") {
            need(11);
            const Box b = box(picture, argv + i + 1);
            int lo[3], hi[3];
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::atoi(argv[i + 5 + c]);
                hi[c] = std::atoi(argv[i + 8 + c]);
            }
            const long want = std::atol(argv[i + 11]);
            long n = 0;
            each(picture, b, [&](const unsigned char* px) {
                bool in = true;
                for (int c = 0; c < 3; ++c) in = in && px[c] >= lo[c] && px[c] <= hi[c];
                n += in;
            });
            held = n >= want;
            std::snprintf(line, sizeof line, "count [%d %d %d]-[%d %d %d]: %ld pixels (wanted %ld)", lo[0],
                          lo[1], lo[2], hi[0], hi[1], hi[2], n, want);
            i += 12;
        } else if (check == "darker") {
            need(5);
            const Box b = box(picture, argv + i + 1);
            const double limit = std::atof(argv[i + 5]);
            double sum = 0;
            each(picture, b,
                 [&](const unsigned char* px) { sum += 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]; });
            const double mean = b.pixels() ? sum / static_cast<double>(b.pixels()) : 255;
            held = mean < limit;
            std::snprintf(line, sizeof line, "darker: mean brightness %.1f (wanted below %.1f)", mean, limit);
            i += 6;
        } else {
            std::fprintf(stderr, "picture_check: unknown check \"%s\"\n", check.c_str());
            return 2;
        }
        std::printf("%s  %s\n", held ? "pass" : "FAIL", line);
        allHeld = allHeld && held;
    }
    return allHeld ? 0 : 1;
}
