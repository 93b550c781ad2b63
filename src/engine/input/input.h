#pragma once
// input/: everything the player touches or presses, on one path. Fingers and the mouse
// are pointers (PointerInput), each taken by what the UI's own hit test finds under it:
// the on-screen pedals, buttons and steering wheel, sliders, buttons. The accelerometer
// is tilt (TiltInput), calibrated to the way the device is held when a lesson starts.
// The keyboard and the gamepad (DeviceInput) are device-neutral state (keys by where
// they sit on the keyboard, a pad's sticks, triggers and buttons by their place) turned
// into the player's car inputs through bindings held as data, saved as input.json
// (bindings_file.h); bound actions tap the on-screen button carrying them (InputAction),
// and BindingText tells the layout in force, which the Controls panel (ControlsRemap)
// remaps by the rule of remap.h. Windows marked NavigableWindow, and the Controls panel,
// are used with the keys and the pad alone, moving their selection by the rule of
// ui_navigation.h (window_navigation.h). ActiveInput knows whether the screen or a
// device drives, so the on-screen controls step aside for a pad and come back at a touch.
// The windowed program feeds SDL's events through feedSdlEvent and feedSdlPointer;
// headless runs and scenario scripts call the same functions. Tilt comes from SDL's
// accelerometer or a browser's motion events (tilt_sensors.h), turned to the screen's
// axes by one rule (device_axes.h).

#include "engine/input/active_input.h"
#include "engine/input/binding_text.h"
#include "engine/input/bindings_file.h"
#include "engine/input/controls_remap.h"
#include "engine/input/device_axes.h"
#include "engine/input/device_input.h"
#include "engine/input/device_state.h"
#include "engine/input/drive_bindings.h"
#include "engine/input/input_action.h"
#include "engine/input/input_names.h"
#include "engine/input/pointer_input.h"
#include "engine/input/remap.h"
#include "engine/input/sdl_input.h"
#include "engine/input/tilt_input.h"
#include "engine/input/tilt_sensors.h"
#include "engine/input/ui_navigation.h"
#include "engine/input/window_navigation.h"
