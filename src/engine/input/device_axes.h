#pragma once
// A phone's motion readings turned into what TiltInput takes: metres per second squared
// pointing away from the ground (a device at rest reads +g up), along the screen as the
// player holds it. A device's own axes run x to its right, y to its top and z out of its
// screen, in its natural (portrait) orientation; the screen's are the same axes after the
// display has turned with the device. Plain functions, for SDL's accelerometer and the
// browser's motion events alike (tilt_desktop.cpp, tilt_web.cpp).

#include "engine/core/math.h"

namespace kerbside {

// `device` along the screen's axes, for a display turned `degrees` counter-clockwise from
// its natural orientation (the browser's screen.orientation.angle: 90 is landscape with
// the device's right side up, 270 or -90 its left side up). Angles other than multiples
// of 90 are taken to the nearest one.
Vec3 deviceToScreen(Vec3 device, int degrees);

// The up direction, g long, in the device's axes, from the browser's deviceorientation
// angles (beta about x, gamma about y, in degrees): what an accelerometer reads at rest.
Vec3 gravityFromOrientation(double betaDegrees, double gammaDegrees);

// A devicemotion accelerationIncludingGravity in the device's axes: Safari on iOS gives
// it the other way round (a device face up reads -g on z), every other browser as the
// standard says.
Vec3 browserAcceleration(double x, double y, double z, bool appleAxes);

}  // namespace kerbside
