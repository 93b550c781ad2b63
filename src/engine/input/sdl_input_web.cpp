/*
 * Links text entry to a hidden page field or to SDL's text input, chosen as each edit starts by
 * whether a touch began it. The page answers through fromPageField, which queues ordinary SDL text
 * and key events, so the game needs no second path for them.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "engine/ui/text_entry.h"

extern "C" {
// text_field.web.js
void kerbside_text_field_watch();
int kerbside_text_field_by_touch();
void kerbside_text_field_show(double x, double y, double width, double height,
                              void (*callback)(int, const char*));
void kerbside_text_field_hide();
}

namespace kerbside {

namespace {

// What the page's field did, as text_field.web.js numbers it.
enum class FieldEvent { Typed = 0, Composing = 1, Backspace = 2, Enter = 3 };

Uint32 focusedWindowId() {
    SDL_Window* window = SDL_GetKeyboardFocus();
    // With no window focused the event carries id 0, which SDL gives to no window.
    return window ? SDL_GetWindowID(window) : 0;
}

void pushKey(SDL_Scancode code) {
    // The release follows at once, so the key does not stay held in DeviceInput. The zeroed event
    // leaves repeat at 0, which makes feedKey take it as a real press.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.key.type = type;
        event.key.windowID = focusedWindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&event);
    }
}

// The page's field speaks through SDL's queue, so its text reaches the game in order
// with the touches around it, through feedSdlText and feedSdlEvent as a desktop's does.
void fromPageField(int kind, const char* utf8) {
    switch (static_cast<FieldEvent>(kind)) {
        case FieldEvent::Typed:
            // One byte of the buffer is kept for the terminator, so 70 bytes of plain ASCII go out
            // as events of 31, 31 and 8.
            for (const std::string& piece : utf8Pieces(utf8, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1)) {
                SDL_Event event{};
                event.text.type = SDL_TEXTINPUT;
                event.text.windowID = focusedWindowId();
                // The terminator is not copied; the zeroed event already holds it.
                std::memcpy(event.text.text, piece.data(), piece.size());
                SDL_PushEvent(&event);
            }
            break;
        case FieldEvent::Composing: {
            SDL_Event event{};
            event.edit.type = SDL_TEXTEDITING;
            event.edit.windowID = focusedWindowId();
            // A composition longer than an event holds shows its start.
            const std::vector<std::string> pieces = utf8Pieces(utf8, SDL_TEXTEDITINGEVENT_TEXT_SIZE - 1);
            // An empty composition yields no pieces but is still sent, so the entry hears that the
            // text became empty.
            if (!pieces.empty()) std::memcpy(event.edit.text, pieces[0].data(), pieces[0].size());
            SDL_PushEvent(&event);
            break;
        }
        case FieldEvent::Backspace:
            pushKey(SDL_SCANCODE_BACKSPACE);
            break;
        case FieldEvent::Enter:
            pushKey(SDL_SCANCODE_RETURN);
            break;
    }
}

}  // namespace

void useSdlTextInput(TextEntry& entry, std::function<SdlScreen()> screen) {
    SDL_StopTextInput();
    kerbside_text_field_watch();
    entry.setPlatform({
        .start =
            [screen = std::move(screen)](const Rect& field) {
                const Rect r = fieldOnWindow(field, screen());
                if (kerbside_text_field_by_touch()) {
                    kerbside_text_field_show(r.x, r.y, r.width, r.height, fromPageField);
                    return;
                }
                startSdlTextInput(r);
            },
        .stop =
            [] {
                // Which route the edit took is not remembered, so both are ended.
                kerbside_text_field_hide();
                SDL_StopTextInput();
            },
    });
}

}  // namespace kerbside
