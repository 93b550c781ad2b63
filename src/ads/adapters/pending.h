#pragma once
// The callback of the advert on screen is called at most once: taking it clears it, so
// that a network repeating an event cannot call the game twice.

#include <utility>

namespace kerbside {

template <class F>
F takePending(F& pending) {
    F taken = std::move(pending);
    pending = nullptr;
    return taken;
}

}  // namespace kerbside
