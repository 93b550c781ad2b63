// A browser's motion readings as TiltInput takes them: the axes turned with the screen,
// the orientation angles made into the reading they stand for, Safari's signs put right.

#include "engine/input/device_axes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/tilt_input.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

constexpr float kG = TiltInput::kGravity;

void expectNear(Vec3 seen, Vec3 wanted, const char* what) {
    EXPECT_NEAR(seen.x, wanted.x, 1e-4f) << what;
    EXPECT_NEAR(seen.y, wanted.y, 1e-4f) << what;
    EXPECT_NEAR(seen.z, wanted.z, 1e-4f) << what;
}

TEST(DeviceAxesTest, TheScreensAxesTurnWithTheDisplay) {
    // A device tilted to its own right (-x in its axes) while upright (+y).
    const Vec3 device{-1, 9, 2};
    struct Case {
        int degrees;
        Vec3 screen;
    };
    const Case cases[] = {
        {0, {-1, 9, 2}},   {90, {-9, -1, 2}}, {180, {1, -9, 2}},
        {270, {9, 1, 2}},  {-90, {9, 1, 2}},  // iOS's window.orientation for the left side up
        {360, {-1, 9, 2}}, {89, {-9, -1, 2}}, {-450, {9, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deviceToScreen(device, c.degrees), c.screen) << c.degrees << " degrees";
}

TEST(DeviceAxesTest, OrientationAnglesReadAsTheAccelerometerWouldAtRest) {
    struct Case {
        const char* what;
        double beta, gamma;
        Vec3 reading;
    };
    const Case cases[] = {
        {"flat on its back", 0, 0, {0, 0, kG}},
        {"upright", 90, 0, {0, kG, 0}},
        {"upside down", -90, 0, {0, -kG, 0}},
        {"its right side down", 0, 90, {-kG, 0, 0}},
        {"landscape, its right side up", 0, -90, {kG, 0, 0}},
        {"face down", 180, 0, {0, 0, -kG}},
    };
    for (const Case& c : cases) expectNear(gravityFromOrientation(c.beta, c.gamma), c.reading, c.what);
}

TEST(DeviceAxesTest, SafarisReadingsAreTurnedTheStandardWay) {
    EXPECT_EQ(browserAcceleration(1, 2, -kG, true), Vec3(-1, -2, kG));
    EXPECT_EQ(browserAcceleration(1, 2, kG, false), Vec3(1, 2, kG));
}

// A phone held in landscape (the display turned 90 degrees) and turned like a steering
// wheel to the right steers right, whichever of the page's events carries the tilt.
class BrowserTiltTest : public HeadlessTest {};

TEST_F(BrowserTiltTest, ALandscapePhoneTurnedRightSteersRight) {
    TiltInput& tilt = runtime.service<TiltInput>();
    const double turn = 15 * 3.14159265358979 / 180;
    struct Source {
        const char* what;
        Vec3 rest, turned;
    };
    const Source sources[] = {
        {"deviceorientation", gravityFromOrientation(0, -90), gravityFromOrientation(15, -90)},
        {"devicemotion", browserAcceleration(kG, 0, 0, false),
         browserAcceleration(kG * std::cos(turn), kG * std::sin(turn), 0, false)},
        {"Safari's devicemotion", browserAcceleration(-kG, 0, 0, true),
         browserAcceleration(-kG * std::cos(turn), -kG * std::sin(turn), 0, true)},
    };
    for (const Source& s : sources) {
        tilt.setReading(deviceToScreen(s.rest, 90));
        tilt.calibrate();
        EXPECT_EQ(tilt.sideways(), 0) << s.what;
        tilt.setReading(deviceToScreen(s.turned, 90));
        EXPECT_GT(tilt.sideways(), 0.2f) << s.what;
        tilt.setReading(deviceToScreen(s.turned, 270));
        EXPECT_LT(tilt.sideways(), -0.2f) << s.what << ", the other way up";
    }
}

}  // namespace
}  // namespace kerbside::testing
