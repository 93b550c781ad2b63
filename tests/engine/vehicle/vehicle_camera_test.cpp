// The chase camera: behind the car it follows, swinging round smoothly when the car
// turns, three views, its child camera and its audio source.

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

// Puts a camera rig behind a car, runs frames and compares the rig's position with the offset of
// the chosen view. The comparison is made in the car's own frame, so the expected offsets hold
// wherever the car stands and whichever way it faces. chaseCamera() leaves the target unset; a
// test that follows a car assigns it before running frames. The remaining tests cover the rig's
// parts, a missing or destroyed target, and a view number outside the three views.
class VehicleCameraTest : public VehicleTest {
  protected:
    VehicleCamera& chaseCamera() {
        SceneObject& rig = scene.createObject("CarCamObj");
        rig.addComponent<AudioSource>().playOnAwake = false;
        scene.createObject("Camera", &rig).addComponent<Camera>();
        return rig.addComponent<VehicleCamera>();
    }
    static Vec3 inCarFrame(const VehicleController& car, const Vec3& world) {
        return glm::inverse(car.transform().rotation()) * (world - car.transform().position());
    }
};

TEST_F(VehicleCameraTest, ItSitsBehindAndAboveTheCarLookingAtIt) {
    road();
    // A car away from the origin and turned by 90 degrees exposes an offset applied in world axes,
    // which would pass unnoticed at the origin with no turn.
    VehicleController& car = readyCar({10, 0.25f, 5}, 90);
    VehicleCamera& cam = chaseCamera();
    cam.target = handleOf(car);
    // One frame is enough: the first placement goes straight to the offset, and the swing applies
    // to turns after that.
    frames(1);
    const Vec3 offset = inCarFrame(car, cam.transform().position());
    EXPECT_NEAR(offset.x, cam.chaseOffset.x, 0.01f);
    EXPECT_NEAR(offset.y, cam.chaseOffset.y, 0.01f);
    EXPECT_NEAR(offset.z, cam.chaseOffset.z, 0.01f);
    const Vec3 toCar = glm::normalize(where(car) + Vec3(0, cam.lookHeight, 0) - cam.transform().position());
    // A dot product above 0.999 allows the view direction to be about 2.5 degrees off the point
    // lookHeight above the car.
    EXPECT_GT(glm::dot(cam.transform().forward(), toCar), 0.999f);
}

TEST_F(VehicleCameraTest, WhenTheCarTurnsTheCameraSwingsRoundBehindItSmoothly) {
    road();
    VehicleController& car = readyCar();
    VehicleCamera& cam = chaseCamera();
    cam.target = handleOf(car);
    frames(1);
    car.transform().setEulerAngles({0, 90, 0});  // a sudden turn
    frames(1);
    const Vec3 early = inCarFrame(car, cam.transform().position());
    // Just after the turn the camera is still near its old place in the world. What was straight
    // behind the car is now at its side, so the distance shows up in x instead of z.
    EXPECT_GT(std::abs(early.x), 2) << "still mostly where it was: not behind the car yet";
    frames(120);
    const Vec3 late = inCarFrame(car, cam.transform().position());
    EXPECT_NEAR(late.x, 0, 0.05f);
    EXPECT_NEAR(late.z, cam.chaseOffset.z, 0.05f);
}

TEST_F(VehicleCameraTest, NextViewCyclesChaseCloseAndBonnet) {
    road();
    VehicleController& car = readyCar();
    VehicleCamera& cam = chaseCamera();
    cam.target = handleOf(car);
    // The chase offset stands at both ends so that the fourth pass checks the wrap from view 2
    // back to 0. Each view must be reached within one frame, so a change of view does not swing.
    const Vec3 offsets[] = {cam.chaseOffset, cam.closeOffset, cam.bonnetOffset, cam.chaseOffset};
    for (int i = 0; i < 4; ++i) {
        frames(1);
        EXPECT_EQ(cam.view, i % 3);
        const Vec3 at = inCarFrame(car, cam.transform().position());
        EXPECT_NEAR(glm::distance(at, offsets[i]), 0, 0.02f) << "view " << i;
        ASSERT_TRUE(callOperation(cam, "NextView"));
    }
    cam.view = 2;
    car.setInput(pedal(1, 0, 1));
    frames(60);
    EXPECT_LT(math::angleBetween(cam.transform().rotation(), car.transform().rotation()), 0.01f)
        << "the bonnet view turns with the car";
}

TEST_F(VehicleCameraTest, ItCarriesItsCameraOnAChildAndItsAudioSourceOnItself) {
    VehicleCamera& cam = chaseCamera();
    // No frame has run yet, so both parts must be available before the rig's first update.
    ASSERT_NE(cam.camera(), nullptr);
    EXPECT_EQ(cam.camera()->gameObject().name(), "Camera");
    EXPECT_TRUE(cam.camera()->setFarClipPlane(100));
    EXPECT_EQ(cam.camera()->farClipPlane(), 100);
    ASSERT_NE(cam.audioSource(), nullptr);
    EXPECT_EQ(&cam.audioSource()->gameObject(), &cam.gameObject());
}

TEST_F(VehicleCameraTest, WithoutATargetItStaysWhereItIs) {
    VehicleCamera& cam = chaseCamera();
    cam.transform().setPosition({1, 2, 3});
    frames(5);
    EXPECT_EQ(cam.transform().position(), Vec3(1, 2, 3));
    VehicleController& car = hatchback();
    cam.target = handleOf(car);
    runtime.destroy(car.gameObject());
    // The target now names a destroyed car. The frames must run without using it, and the handle
    // reads as false.
    frames(5);
    EXPECT_FALSE(cam.target);
}

TEST_F(VehicleCameraTest, AMissingCameraOrAudioSourceIsReportedAtStart) {
    SceneObject& bare = scene.createObject("BareRig");
    bare.addComponent<VehicleCamera>();
    frames(1);
    EXPECT_TRUE(logged("VehicleCamera on /BareRig: no Camera on a child object"));
    EXPECT_TRUE(logged("VehicleCamera on /BareRig: no AudioSource on its object"));
}

TEST_F(VehicleCameraTest, AViewOutOfRangeShowsTheChaseViewAndSaysSo) {
    road();
    VehicleController& car = readyCar();
    VehicleCamera& cam = chaseCamera();
    cam.target = handleOf(car);
    cam.view = 7;
    frames(1);
    EXPECT_TRUE(logged("VehicleCamera on /CarCamObj: view 7 refused"));
    EXPECT_NEAR(glm::distance(inCarFrame(car, cam.transform().position()), cam.chaseOffset), 0, 0.02f);
    // Stepping on counts from the chase view that was shown in place of 7, giving 1; plain (7 + 1)
    // % 3 would give 2.
    cam.NextView();
    EXPECT_EQ(cam.view, 1);
}

}  // namespace
}  // namespace kerbside::testing
