/*
 * Keeps the held keys, buttons and axis positions, and tells a new press from a repeated one by
 * the state before it.
 */
#include "engine/input/device_state.h"

#include <algorithm>
#include <cmath>

namespace kerbside {

bool KeyboardState::set(Key key, bool down) {
    const std::size_t at = static_cast<std::size_t>(key);
    const bool pressed = down && !held_[at];
    held_[at] = down;
    return pressed;
}

bool GamepadState::setButton(PadButton button, bool down) {
    const std::size_t at = static_cast<std::size_t>(button);
    const bool pressed = down && !buttons_[at];
    buttons_[at] = down;
    return pressed;
}

void GamepadState::setAxis(PadAxis axis, float value) {
    const float low = isTrigger(axis) ? 0.0f : -1.0f;
    // The finite test is needed because a clamp does not catch a NaN; an infinite reading also
    // becomes 0, not 1.
    axes_[static_cast<std::size_t>(axis)] = std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f;
}

void GamepadState::releaseAll() {
    buttons_.reset();
    axes_.fill(0);
}

}  // namespace kerbside
