/*
 * Reads a clip's loosely typed parameters and looks up generators by name. A missing key or a
 * value of the wrong type yields the caller's fallback, and both the ranged lookup and the seed
 * build on the plain one. One table serves the search and the list of names, so the two cannot
 * disagree.
 */
#include "engine/audio/synth/generators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kerbside::synth {

double ClipParams::number(const char* key, double fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

double ClipParams::number(const char* key, double fallback, double lo, double hi) const {
    const double v = number(key, fallback);
    // std::clamp would let a NaN through, hence the finite check first.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

std::uint32_t ClipParams::seed(std::uint32_t fallback) const {
    const double v = number("seed", fallback);
    if (!std::isfinite(v)) return fallback;
    // The remainder fits 32 bits before the cast, so -5 and 4294967301 both give 5.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::fmod(std::abs(v), 4294967296.0)));
}

std::vector<double> ClipParams::numbers(const char* key, std::vector<double> fallback) const {
    auto it = values_.find(key);
    // An empty array counts as missing: musicLoop() takes indices modulo these sizes.
    if (it == values_.end() || !it->is_array() || it->empty()) return fallback;
    std::vector<double> out;
    // A non-number becomes 0 instead of being dropped, so later entries keep their index.
    for (const auto& v : *it) out.push_back(v.is_number() ? v.get<double>() : 0.0);
    return out;
}

namespace {
constexpr std::array<std::pair<std::string_view, Generator>, 10> kGenerators{{
    {"engine-start", engineStart},
    {"engine-note", engineNote},
    {"horn", horn},
    {"buzzer", buzzer},
    {"click", click},
    {"swoosh", swoosh},
    {"balloon-pop", balloonPop},
    {"indicator-tick", indicatorTick},
    {"tyre-squeal", tyreSqueal},
    {"music-loop", musicLoop},
}};
}  // namespace

Generator findGenerator(std::string_view name) {
    for (const auto& [n, g] : kGenerators)
        if (n == name) return g;
    return nullptr;
}

std::string generatorNames() {
    std::string out;
    for (const auto& [n, g] : kGenerators) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

}  // namespace kerbside::synth
