// Queues: AI cars on one lane stop behind one another and behind a red light and drive
// on when it turns green, and stop behind the learner's car standing in a stop zone.
// Everything runs on the real physics: kinematic cars, lamps with light zones below
// them, the vehicle package's car.

#include <vector>

#include "support/case_names.h"
#include "world_fixture.h"

namespace kerbside::testing {
namespace {

class QueueTest : public WorldTest {
  protected:
    // A junction whose approach 0 faces the lane: its red, yellow and green lamps each
    // carry a light zone across the lane at `z`. Approach 0 is green for the first 4 s of
    // the cycle, then yellow, then red from 5 s to 23 s.
    TrafficLightSystem& junction(float z) {
        SceneObject& j = scene.createObject("Junction");
        auto& lights = j.addComponent<TrafficLightSystem>();
        const char* colours[] = {"Red", "Yellow", "Green"};
        std::vector<Handle<SceneObject>>* arrays[] = {&lights.RLights, &lights.YLights, &lights.GLights};
        for (int c = 0; c < 3; ++c) {
            for (int approach = 0; approach < 4; ++approach) {
                SceneObject& lamp =
                    scene.createObject(std::string(colours[c]) + std::to_string(approach), &j);
                if (approach == 0) zoneAcross(colours[c] + std::string("Zone"), colours[c], z, 1, &lamp);
                arrays[c]->push_back(lamp.handle());
            }
        }
        return lights;
    }

    // Front and rear of an AI car along +z.
    static float front(const AIMove& car) { return z(car) + kCarLength / 2; }
    static float rear(const AIMove& car) { return z(car) - kCarLength / 2; }
};

TEST_F(QueueTest, CarsQueueAtARedLightAndDriveOnWhenItTurnsGreen) {
    SceneObject& lane = straightPath();
    TrafficLightSystem& lights = junction(60);
    std::vector<AIMove*> cars;
    for (int i = 0; i < 3; ++i)
        cars.push_back(&aiCar("Car" + std::to_string(i), lane, {0, kCarHeight, -12.0f * i}));

    simulate(20);
    ASSERT_GT(lights.timer(), 17);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        EXPECT_TRUE(cars[i]->blocked());
        EXPECT_FLOAT_EQ(cars[i]->speed, 0);
    }
    EXPECT_LT(front(*cars[0]), 60 - 0.5f) << "the first car stands before the red light";
    EXPECT_GT(front(*cars[0]), 60 - 10.0f);
    for (std::size_t i = 1; i < cars.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        EXPECT_LT(front(*cars[i]), rear(*cars[i - 1])) << "behind the car ahead, not inside it";
        EXPECT_GT(front(*cars[i]), rear(*cars[i - 1]) - 9.2f) << "queued up close to it";
    }

    std::vector<float> waiting;
    for (AIMove* car : cars) waiting.push_back(z(*car));
    simulate(3.5);  // 23.5 s: approach 0 shows its leading yellow
    for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_FLOAT_EQ(z(*cars[i]), waiting[i]) << "car " << i;

    simulate(4);  // green again from 24 s
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_GT(z(*cars[i]), waiting[i] + 8) << "car " << i << " drives on";
        EXPECT_FLOAT_EQ(cars[i]->speed, 8) << "car " << i;
    }
}

class BehindTheLearner : public QueueTest, public ::testing::WithParamInterface<float> {};

// The learner stands correctly inside a stop zone, its rear half a unit inside the
// zone's near face. A car whose rays stopped at the zone's face would see nothing until
// its sensor origin was inside the zone, and by its next scan, 4 units on, the origin
// would be inside the learner's car and see nothing either. Cars start at several
// places, so the scans fall at several distances from the zone.
TEST_P(BehindTheLearner, ACarStopsBehindTheLearnerStandingInAStopZone) {
    road();
    VehicleController& learner = readyCar({0, 0.25f, 40});
    const float learnerRear = 40 - 1.95f;
    zoneAcross("StopZone", "Stop", learnerRear - 0.5f + 5, 10);
    steps(5);
    const Vec3 standing = where(learner);

    AIMove& car = aiCar("Car", straightPath(), {0, kCarHeight, GetParam()});
    simulate(8);
    EXPECT_TRUE(car.blocked());
    EXPECT_FLOAT_EQ(car.speed, 0);
    EXPECT_LT(front(car), learnerRear) << "the car stops behind the learner";
    EXPECT_LT(glm::length(where(learner) - standing), 0.05f) << "and never touches them";
    EXPECT_EQ(learner.hardHits(), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, BehindTheLearner, ::testing::Values(0.0f, -1.0f, -2.0f, -3.0f),
                         kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
