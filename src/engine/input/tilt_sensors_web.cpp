#include "engine/input/tilt_sensors.h"

#include <emscripten/em_asm.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/device_axes.h"
#include "engine/input/tilt_input.h"
#include "engine/platform/runtime_platform.h"

namespace kerbside {

namespace {

// What the page's motion callbacks reach, for as long as they are registered.
struct BrowserMotion {
    explicit BrowserMotion(Runtime& runtime)
        : tilt(runtime.service<TiltInput>()), appleAxes(runningPlatform() == RuntimePlatform::IPhonePlayer) {}
    TiltInput& tilt;
    bool appleAxes;
    // Once the reading with gravity has come, the orientation angles are not needed.
    bool motion = false;
};

// How far the display is turned from the device's natural orientation, in degrees.
int screenAngle() {
    return MAIN_THREAD_EM_ASM_INT({
        var o = screen.orientation;
        if (o && typeof o.angle == 'number') return o.angle;
        return Number(window.orientation) | 0;
    });
}

// Whether the browser gave a reading: emscripten's event never fills in supportedFields,
// and a reading the browser lacks arrives as not-a-number (no object) or zeros (empty
// members; Chrome sends one such event on a desktop). A device in free fall reads zero
// too, and is right to be skipped.
bool given(double x, double y, double z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && (x != 0 || y != 0 || z != 0);
}

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* event, void* data) {
    auto& motion = *static_cast<BrowserMotion*>(data);
    const double x = event->accelerationIncludingGravityX, y = event->accelerationIncludingGravityY,
                 z = event->accelerationIncludingGravityZ;
    if (!given(x, y, z)) return EM_FALSE;
    motion.motion = true;
    motion.tilt.setReading(deviceToScreen(browserAcceleration(x, y, z, motion.appleAxes), screenAngle()));
    return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* event, void* data) {
    auto& motion = *static_cast<BrowserMotion*>(data);
    // A browser without the sensor may send one event of empty angles, which read as 0.
    if (motion.motion || !given(event->alpha, event->beta, event->gamma)) return EM_FALSE;
    motion.tilt.setReading(deviceToScreen(gravityFromOrientation(event->beta, event->gamma), screenAngle()));
    return EM_FALSE;
}

}  // namespace

void openTiltSensors(Runtime& runtime, std::ostream& out) {
    BrowserMotion& motion = runtime.service<BrowserMotion>();
    emscripten_set_devicemotion_callback(&motion, EM_FALSE, onMotion);
    emscripten_set_deviceorientation_callback(&motion, EM_FALSE, onOrientation);
    out << "kerbside: tilt steering reads the page's motion events, where the browser gives them\n";
}

void closeTiltSensors(Runtime&) {
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
}

}  // namespace kerbside
