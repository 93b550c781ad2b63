#pragma once
// Which adapters to try for a show, best first, among those that say they are ready.
//   OrderMediation: the configured order; the first ready network wins, and a network
//     that fails its show hands over to the next (a waterfall).
//   PercentMediation: each ready network's chance to go first is its Weight() over the
//     sum of the ready networks' weights; the others follow in a weighted draw of what is
//     left, and networks of weight 0 (or less) come last, in configured order, so a ready
//     advert is never wasted.
// The random draw is the facade's own engine, seeded per run (tests seed it).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "ads/ad_types.h"

namespace kerbside {

using AdapterList = std::vector<std::shared_ptr<IAdsManager>>;

std::vector<std::size_t> showOrder(const AdapterList& adapters, MediationMode mode,
                                   const std::function<bool(IAdsManager&)>& ready, std::mt19937& random);

// The adapter after `current` for the next-network buttons of the diagnostics screen:
// 0 when there is no current one yet, wrapping round at the end.
std::size_t nextAdapter(std::size_t count, std::optional<std::size_t> current);

}  // namespace kerbside
