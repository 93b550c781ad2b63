#pragma once
// input/: the keyboard and the gamepad. Their state is device-neutral (keys by where
// they sit on the keyboard, a gamepad's sticks, triggers and buttons by their place on
// the pad), held by a runtime service, DeviceInput, which turns it into the player's
// car inputs through bindings held as data (arrows or WASD, space for the hand brake,
// R and E / Q for the semi-automatic box's reverse and gears; the left stick, the
// triggers and the shoulder buttons on a pad). The windowed program feeds it SDL's
// events through feedSdlEvent; headless runs and scenario scripts set keys and pad
// values directly.

#include "engine/input/device_input.h"
#include "engine/input/device_state.h"
#include "engine/input/drive_bindings.h"
#include "engine/input/input_names.h"
#include "engine/input/sdl_input.h"
