#pragma once
// ActiveInput: which kind of input the player drives with now, the screen (touch or
// mouse) or a device (keyboard or gamepad). The on-screen driving controls fade out while
// a device drives and come back at the next touch; tilt steers only while the screen
// does, so a phone held at an angle never outsteers a gamepad. A runtime service:
// runtime.service<ActiveInput>(). A new run starts on the screen.

namespace kerbside {

class ActiveInput {
  public:
    enum class Source { Screen, Device };

    void used(Source source) { last_ = source; }
    Source last() const { return last_; }
    bool deviceDriving() const { return last_ == Source::Device; }

  private:
    Source last_ = Source::Screen;
};

}  // namespace kerbside
