/*
 * Hooks text entry up to SDL's own text input, asking for the screen's size afresh each time an
 * edit starts.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include "engine/ui/text_entry.h"

namespace kerbside {

void useSdlTextInput(TextEntry& entry, std::function<SdlScreen()> screen) {
    SDL_StopTextInput();
    entry.setPlatform({
        .start = [screen = std::move(screen)](
                     const Rect& field) { startSdlTextInput(fieldOnWindow(field, screen())); },
        .stop = [] { SDL_StopTextInput(); },
    });
}

}  // namespace kerbside
