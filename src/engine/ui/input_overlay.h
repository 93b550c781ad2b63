#pragma once
// Overlays that take the game's input: while a canvas with `blocksInput` is up (a
// full-screen advert), the player's taps, keys and gamepad belong to it alone. Its own
// widgets still take taps through the event system (it is drawn on top, so the hit test
// finds it first); everything that drives the game directly (the pedals and the wheel,
// the keyboard and gamepad bindings, tilt) asks overlayBlocksInput() first and, while it
// is true, lets go of whatever it held, so no pedal stays down under an advert.

namespace kerbside {

class Runtime;

// A switched-on canvas that blocks input is up in a loaded scene.
bool overlayBlocksInput(Runtime& runtime);

}  // namespace kerbside
