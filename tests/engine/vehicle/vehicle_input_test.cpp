// Combining the input sources: the firmest pedal, the hardest steer, any hand brake;
// values out of range are clamped and values that are not numbers count as released.

#include <cmath>

#include "engine/vehicle/vehicle_input.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

TEST(VehicleInputTest, SourcesCombineIntoTheFirmestPedalAndTheHardestSteer) {
    VehicleInputs inputs{};
    inputs[0] = {0.2f, 0, -0.3f, false};
    inputs[1] = {0.7f, 0.1f, 0.2f, false};
    inputs[2] = {0, 0, 0, true};
    EXPECT_EQ(combine(inputs), (VehicleInput{0.7f, 0.1f, -0.3f, true}));
    inputs[1].steer = 0.3f;
    EXPECT_EQ(combine(inputs).steer, -0.3f) << "of equals, the first source";
}

TEST(VehicleInputTest, OutOfRangeIsClampedAndNotANumberIsReleased) {
    const float nan = std::nanf("");
    EXPECT_EQ(sanitized({2, -1, 5, false}), (VehicleInput{1, 0, 1, false}));
    EXPECT_EQ(sanitized({nan, nan, nan, false}), VehicleInput{});
    EXPECT_EQ(sanitized({INFINITY, 0.5f, -INFINITY, false}), (VehicleInput{0, 0.5f, 0, false}));
}

}  // namespace
}  // namespace kerbside::testing
