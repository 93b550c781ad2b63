/*
 * Translates keys, pad axes and pad buttons to their names and back through three constant tables.
 * An enumerator's number is its index in the table, so naming a control is a plain lookup, and
 * finding one by name is a search whose index is cast back to the enum. The listing functions join
 * the same tables.
 */
#include "engine/input/input_names.h"

#include <array>

namespace kerbside {

namespace {

// The order must follow Key exactly: "0" stands at index 26, as Key::Num0 does. A name too many
// would not compile, but one too few would leave an empty name at the end.
constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "A",         "B",          "C",        "D",         "E",       "F",        "G",      "H",   "I",
    "J",         "K",          "L",        "M",         "N",       "O",        "P",      "Q",   "R",
    "S",         "T",          "U",        "V",         "W",       "X",        "Y",      "Z",   "0",
    "1",         "2",          "3",        "4",         "5",       "6",        "7",      "8",   "9",
    "Up",        "Down",       "Left",     "Right",     "Space",   "Enter",    "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
};
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames{
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DpadUp",
    "DpadDown",
    "DpadLeft",
    "DpadRight",
};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    // Unequal lengths are settled first, which also keeps the loop from reading past the end of
    // `b`.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

template <class E, std::size_t N>
std::optional<E> named(const std::array<std::string_view, N>& names, std::string_view name) {
    // The first match gives the enumerator: "down" matches index 37 of the key names and becomes
    // Key::Down. An unknown name gives nullopt.
    for (std::size_t i = 0; i < N; ++i)
        if (sameName(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
    std::string out;
    // The separator goes in before each name but the first, so none trails at the end.
    for (std::string_view name : names) (out += out.empty() ? "" : ", ") += name;
    return out;
}

}  // namespace

std::string_view keyName(Key key) {
    // There is no range check: the key must be one of the enumerators.
    return kKeyNames[static_cast<std::size_t>(key)];
}
std::optional<Key> keyNamed(std::string_view name) {
    return named<Key>(kKeyNames, name);
}
std::string_view padAxisName(PadAxis axis) {
    return kAxisNames[static_cast<std::size_t>(axis)];
}
std::optional<PadAxis> padAxisNamed(std::string_view name) {
    return named<PadAxis>(kAxisNames, name);
}
std::string_view padButtonName(PadButton button) {
    return kButtonNames[static_cast<std::size_t>(button)];
}
std::optional<PadButton> padButtonNamed(std::string_view name) {
    return named<PadButton>(kButtonNames, name);
}

std::string allKeyNames() {
    return joined(kKeyNames);
}
std::string allPadNames() {
    return joined(kAxisNames) + ", " + joined(kButtonNames);
}

}  // namespace kerbside
