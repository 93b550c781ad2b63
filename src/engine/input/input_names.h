#pragma once
// The keys and gamepad controls the game knows, and their names as scripts and
// bindings write them ("W", "Space", "LeftShift"; "LeftX", "RightTrigger", "A").
// Names are matched without regard to letter case.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

// Keys by their place on a US keyboard, whatever the layout prints on them, so that
// WASD sits under the left hand on every keyboard.
// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
};
// clang-format on
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::RightAlt) + 1;

// A gamepad laid out as the common controllers are. Sticks read -1 .. 1 (right and
// down positive), triggers 0 .. 1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr std::size_t kPadAxisCount = 6;

enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr std::size_t kPadButtonCount = 15;

std::string_view keyName(Key key);
std::optional<Key> keyNamed(std::string_view name);
std::string_view padAxisName(PadAxis axis);
std::optional<PadAxis> padAxisNamed(std::string_view name);
std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonNamed(std::string_view name);

// "A, B, ..." for error messages that list what a name could have been.
std::string allKeyNames();
std::string allPadNames();

}  // namespace kerbside
