/*
 * Ranks the ready adapters for a show and steps through adapters in a circle. Results are indices
 * into the configured list, so they stay meaningful only while that list keeps its order.
 */
#include "ads/mediation/adapter_choice.h"

#include <cstdint>

namespace kerbside {

std::vector<std::size_t> showOrder(const AdapterList& adapters, MediationMode mode,
                                   const std::function<bool(IAdsManager&)>& ready, std::mt19937& random) {
    std::vector<std::size_t> candidates;
    // Empty slots are skipped before `ready` is called.
    for (std::size_t i = 0; i < adapters.size(); ++i)
        if (adapters[i] && ready(*adapters[i])) candidates.push_back(i);
    if (mode != MediationMode::PercentMediation) return candidates;

    std::vector<std::size_t> order;
    std::vector<std::size_t> weightless;
    std::vector<std::pair<std::size_t, std::int64_t>> weighted;
    for (std::size_t i : candidates) {
        const std::int64_t weight = adapters[i]->Weight();
        if (weight > 0)
            weighted.emplace_back(i, weight);
        else
            weightless.push_back(i);
    }
    // Each round draws one adapter and removes it. With weights 50, 30 and 20, a draw of 65 passes
    // the first (65 - 50 = 15) and stops at the second, as 15 < 30; the next round draws from 0 to
    // 69.
    while (!weighted.empty()) {
        std::int64_t total = 0;  // 32-bit weights summed in 64 bits: no overflow
        for (const auto& entry : weighted) total += entry.second;
        std::int64_t draw = std::uniform_int_distribution<std::int64_t>(0, total - 1)(random);
        std::size_t pick = 0;
        while (draw >= weighted[pick].second) draw -= weighted[pick++].second;
        order.push_back(weighted[pick].first);
        weighted.erase(weighted.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    order.insert(order.end(), weightless.begin(), weightless.end());
    return order;
}

std::size_t nextAdapter(std::size_t count, std::optional<std::size_t> current) {
    if (count == 0 || !current) return 0;
    return (*current + 1) % count;
}

}  // namespace kerbside
