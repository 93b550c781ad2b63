#pragma once
// The size of the screen the UI is laid out on, in pixels. The windowed program sets it
// from its window (and again on every resize); headless runs keep the default, the
// window's default size, so layouts and hit-tests match a default window exactly.
// A runtime service: runtime.service<UiScreen>().

#include "engine/core/math.h"

namespace kerbside {

class Runtime;

class UiScreen {
  public:
    static constexpr Vec2 kDefaultSize{1280, 720};

    explicit UiScreen(Runtime& runtime) : runtime_(runtime) {}

    Vec2 size() const { return size_; }
    // A size below one pixel or not finite is refused with an error; the old one stays.
    bool setSize(Vec2 pixels);

  private:
    Runtime& runtime_;
    Vec2 size_ = kDefaultSize;
};

}  // namespace kerbside
