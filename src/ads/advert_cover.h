#pragma once
// A full-screen advert covers the game: while an interstitial or a rewarded video is on
// screen no tap, drag or key action reaches what is under it, and whatever a finger held
// (the gas pedal) is let go as it appears (pointer_input.h). The advert's own close and
// skip belong to the advert layer, not to the game's UI.

namespace kerbside {

class Runtime;

// Makes the advertising facade's "an advert is on screen" the cover of the runtime's
// pointers. Safe before the facade starts: until then nothing covers the game.
void coverPointersWithAdverts(Runtime& runtime);

}  // namespace kerbside
