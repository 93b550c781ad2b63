#pragma once
// What the keyboard and the gamepad hold down at this moment, whatever library reported
// it. Values from outside are made safe on the way in: an axis that is not a number
// reads as centred, and every axis stays within its range.

#include <array>
#include <bitset>

#include "engine/input/input_names.h"

namespace kerbside {

class KeyboardState {
  public:
    // True when the key went down now (it was up), for controls that act once per press.
    bool set(Key key, bool down);
    bool held(Key key) const { return held_[static_cast<std::size_t>(key)]; }
    bool anyHeld() const { return held_.any(); }
    void releaseAll() { held_.reset(); }

  private:
    std::bitset<kKeyCount> held_;
};

class GamepadState {
  public:
    // True when the button went down now (it was up).
    bool setButton(PadButton button, bool down);
    bool held(PadButton button) const { return buttons_[static_cast<std::size_t>(button)]; }
    void setAxis(PadAxis axis, float value);
    float axis(PadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
    // Every button up and every axis centred, as when the pad is unplugged.
    void releaseAll();

    // The range of an axis: triggers 0 .. 1, sticks -1 .. 1.
    static bool isTrigger(PadAxis axis) {
        return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    }

  private:
    std::bitset<kPadButtonCount> buttons_;
    std::array<float, kPadAxisCount> axes_{};
};

}  // namespace kerbside
