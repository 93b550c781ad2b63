#pragma once
// PointerInput: every finger on the screen and the mouse, on one path into the UI. A
// runtime service: runtime.service<PointerInput>(). The windowed program feeds it SDL's
// touch and mouse events (sdl_input.h); scenario scripts feed it the same way.
//
// Each pointer is captured by what it went down on, found by the UI's own hit test
// (hit_test.h), so what a player sees on top is what a finger takes:
//   a HoldControl (a pedal, a steering button) is held until that pointer lets go;
//     sliding the finger onto another such control moves the hold there, and sliding
//     off every control lets go;
//   the SteeringWheelControl is held and turned as the pointer goes round its centre;
//   a Slider jumps to the pointer and follows it until it lets go;
//   a Button or an InputField is clicked when the pointer lets go over the same widget
//     (a finger that slides away cancels the tap); a control that is also a button
//     (the gas pedal's hint) clicks as it is held.
// The widgets look it: every pointer still on what it took shows that as pressed
// (EventSystem::setPressedGameObjects, a Selectable's pressed colour) until it lets go or
// slides off, so a thumb on the gas and another on the horn show both held, and the mouse, held or not, shows
// what it is over as pointed at, until it leaves the window. Fingers point at nothing: a touch screen has no
// hover. Any number of pointers act at once: one foot on the gas while another finger turns the wheel. The
// car hears a change of the controls at once, not at the next fixed step.
//
// No pointer reaches the game while a scene the game asked for is loading (its loading
// cover is up, and what is under it is about to go) or while the cover callback says a
// full-screen layer (an advert) is over the game; a cover arriving lets go of every
// pointer, so nothing stays held underneath it. The cover's own buttons (an advert's
// close, its close-early question), on a canvas that blocks input, still take taps:
// without them the player could never leave the advert.
//
// Points are screen pixels with the origin at the bottom-left, y up (the UI's).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class Runtime;
class SceneObject;
class VehicleMobileControls;

using PointerId = std::int64_t;

class PointerInput {
  public:
    static constexpr PointerId kMouse = -1;

    explicit PointerInput(Runtime& runtime);
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // False when the press was not taken (a load or a cover); a pointer already down
    // under the same id is let go first, as if its release had been lost.
    bool down(PointerId id, Vec2 screenPoint);
    // The mouse may move with no button down: it then only points at what it is over.
    void move(PointerId id, Vec2 screenPoint);
    // The mouse left the window: it points at nothing.
    void mouseLeft();
    // At the pointer's last point when no point is given.
    void up(PointerId id, std::optional<Vec2> screenPoint = std::nullopt);
    // Every pointer let go without a click: focus lost, a touch cancelled, a cover.
    void releaseAll();

    // While `covered` answers true nothing reaches the game (see above).
    void setCover(std::function<bool()> covered) { covered_ = std::move(covered); }
    // A full-screen layer covers the game now.
    bool covered() const { return covered_ && covered_(); }
    // Covered, or a scene load is pending: a pointer going down is taken by nothing.
    bool blocked() const;

    // The on-screen driving controls switched on, which hear at once what a pointer
    // holds; they sign themselves in and out as they are switched on and off.
    void addDriver(VehicleMobileControls& controls);
    void removeDriver(VehicleMobileControls& controls);

    std::size_t pointersDown() const { return pointers_.size(); }
    // What the pointer is captured by; null when it is not down or holds nothing.
    SceneObject* capturedBy(PointerId id) const;
    // "held Gas1", "pressing Resume", "on nothing", for scenario reports.
    std::string describe(PointerId id) const;

  private:
    enum class Grip { Nothing, Hold, Wheel, Slider, Tap };
    struct Pointer {
        PointerId id = 0;
        Vec2 at{0, 0};
        Grip grip = Grip::Nothing;
        Handle<SceneObject> object;  // the control held, the slider dragged, the widget tapped
        bool onCover = false;        // a tap on the cover's own widgets
    };

    Pointer* find(PointerId id);
    const Pointer* find(PointerId id) const;
    void grab(Pointer& p);
    void letGo(Pointer& p, bool click);
    // Lets go, without a click, of every pointer but the taps on the cover.
    void releaseUnderCover();
    // Under a cover: a tap on one of the cover's own widgets, or nothing.
    bool tapOnCover(PointerId id, Vec2 screenPoint);
    void controlsChanged();
    // The pressed and pointed-at looks from the pointers as they are now.
    void showPressed();
    void pointAt(std::optional<Vec2> mouse);

    Runtime& runtime_;
    std::vector<Pointer> pointers_;
    std::function<bool()> covered_;
    std::vector<Handle<VehicleMobileControls>> drivers_;
};

}  // namespace kerbside
