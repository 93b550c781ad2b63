#pragma once
// The size of the screen the UI is laid out on, in pixels, and its safe area: the part
// no notch, rounded corner or system bar covers. The windowed program sets both from its
// window (and again on every resize); headless runs keep the defaults, the window's
// default size with no insets, so layouts and hit-tests match a default window exactly.
// A runtime service: runtime.service<UiScreen>().

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace kerbside {

class Runtime;

// Pixels cut off each edge of the screen.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class UiScreen {
  public:
    static constexpr Vec2 kDefaultSize{1280, 720};

    explicit UiScreen(Runtime& runtime) : runtime_(runtime) {}

    Vec2 size() const { return size_; }
    // A size below one pixel or not finite is refused with an error; the old one stays.
    bool setSize(Vec2 pixels);

    ScreenInsets insets() const { return insets_; }
    // Negative or not finite insets are refused with an error; the old ones stay.
    bool setInsets(const ScreenInsets& insets);
    // The screen less its insets, origin at the bottom-left; insets larger than the
    // screen leave at least one pixel in the middle.
    Rect safeArea() const;

  private:
    Runtime& runtime_;
    Vec2 size_ = kDefaultSize;
    ScreenInsets insets_;
};

}  // namespace kerbside
