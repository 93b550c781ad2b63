#pragma once
// Remapping one control of the player's layout to the key or pad control the player just
// pressed, as the pause window's Controls panel does (controls_remap.h).
//
// The rule: the key (or pad button) pressed becomes the control's only one, and it moves:
// any other control that had it loses it, and shows "-" if it had no other. A pad's
// pedals and its steer always have an axis each, so an axis another of them holds swaps:
// binding RightTrigger to the brake gives the gas the brake's old LeftTrigger.
//
// Escape and the pad's Start are the way out: they cancel a wait, so they are never
// bound by a remap, and the pause keeps them whatever it is remapped to (pause remapped
// to P pauses on P and Escape), so no layout made here can leave a player unable to
// pause or to leave the panel.

#include <string>
#include <string_view>

#include "engine/input/drive_bindings.h"

namespace kerbside {

// What a remap did. Not `bound` when the control is not one of the layout's, or the
// input is not one it can take (a pad button for a pedal, Escape, Start).
struct RemapResult {
    bool bound = false;
    std::string takenFrom;    // the control that lost the key or button, if any
    std::string swappedWith;  // the pad control that took this one's old axis, if any
};

RemapResult remapKey(DriveBindings& bindings, std::string_view control, Key key);
RemapResult remapPadButton(DriveBindings& bindings, std::string_view control, PadButton button);
RemapResult remapPadAxis(DriveBindings& bindings, std::string_view control, PadAxis axis);

// On a pad, the control is driven by an axis (gas, brake, steerLeft, steerRight), not buttons.
bool padAxisControl(std::string_view control);
// One of the layout's driving controls or actions.
bool layoutControl(std::string_view control);

}  // namespace kerbside
