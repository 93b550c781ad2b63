// The same inputs give the same car, bit for bit: two runtimes, one script.

#include <cstring>
#include <vector>

#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

class DrivenRun : public VehicleTest {
  public:
    void TestBody() override {}

    // Positions and rotations of the car after each second of a drive with
    // acceleration, a turn, a gear change, braking and reversing.
    std::vector<float> drive() {
        road();
        VehicleController& car = readyCar();
        std::vector<float> trace;
        auto record = [&] {
            const Vec3 p = where(car);
            const Quat q = car.transform().rotation();
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, car.speed()});
        };
        const VehicleInput script[] = {pedal(1),    pedal(1, 0, 0.4f), pedal(0.6f, 0, -1),
                                       pedal(0, 1), pedal(0),          pedal(0, 1)};
        for (const VehicleInput& in : script) {
            car.setInput(in);
            for (int second = 0; second < 2; ++second) {
                simulate(1);
                record();
            }
        }
        return trace;
    }
};

TEST(VehicleDeterminismTest, TwoRunsWithTheSameInputsGiveBitIdenticalPositions) {
    DrivenRun first;
    DrivenRun second;
    const std::vector<float> a = first.drive();
    const std::vector<float> b = second.drive();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_GT(std::abs(a[8 * 3 + 2]), 10) << "and the car did go somewhere";
}

}  // namespace
}  // namespace kerbside::testing
