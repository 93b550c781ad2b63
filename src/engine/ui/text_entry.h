#pragma once
// TextEntry: the one InputField being edited, if any (runtime.service<TextEntry>()). The
// event system hands it every click: one on an interactable InputField starts editing
// that field, one anywhere else ends the edit first, so a button tapped after typing
// sees the finished text. While a field is edited the keyboard and the pad belong to it
// (DeviceInput hands every press here first): Backspace takes off a character, Enter,
// Escape and the pad's A or B end the edit, and every other key and pad control does
// nothing, so letters typed into a name neither drive the car nor pause the game.
//
// Typed text arrives as the platform's text events (SDL_TEXTINPUT and SDL_TEXTEDITING,
// sdl_input.h; scenario scripts call the same type and compose). The platform's text
// input is started for the edit and stopped after it, through the Platform set here: on a
// phone that opens and closes the on-screen keyboard, on a desktop it switches the IME
// on and tells it where the field is. Headless runs have none and type all the same.
//
// An edit ends by itself, without onEndEdit, when its field goes or stops taking input
// (its window hidden, its scene unloaded): the keys are handed back at the end of that
// frame.

#include <functional>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"

namespace kerbside {

class Runtime;

class TextEntry {
  public:
    // `start` gets the field's rectangle in screen pixels (origin bottom-left, y up).
    struct Platform {
        std::function<void(const Rect& field)> start;
        std::function<void()> stop;
    };

    explicit TextEntry(Runtime& runtime);
    TextEntry(const TextEntry&) = delete;
    TextEntry& operator=(const TextEntry&) = delete;

    void setPlatform(Platform platform) { platform_ = std::move(platform); }

    // A click, before the event system acts on it: `target` is the widget it lands on
    // (null for none, or one that takes no input).
    void clicked(Selectable* target);
    // Edits `field`, ending the edit of any other first.
    void begin(InputField& field);
    // Ends the edit: onEndEdit runs once. Nothing happens when nothing is edited.
    void end();

    // The field being edited; null when none is.
    InputField* editing() const;
    // The platform's text events; ignored while nothing is edited.
    void type(std::string_view utf8);
    void compose(std::string_view utf8);
    void backspace();

  private:
    // Hands the keys back without onEndEdit: the field is gone or takes no input.
    void dropGoneField();
    void stopPlatform();

    Runtime& runtime_;
    Platform platform_;
    Handle<InputField> field_;
    bool platformOn_ = false;
};

}  // namespace kerbside
