#include "engine/audio/synth/generators.h"

#include <array>
#include <utility>

namespace kerbside::synth {

double ClipParams::number(const char* key, double fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

std::vector<double> ClipParams::numbers(const char* key, std::vector<double> fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_array() || it->empty()) return fallback;
    std::vector<double> out;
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
