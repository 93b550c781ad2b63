/*
 * Runs the instructor's demonstration of a lesson. awake tries to claim it, update hands the car
 * to the instructor once the car exists and then watches for the end, and finish puts up the end
 * window. The buttons arm or disarm the demonstration and then restart or leave; onDestroy carries
 * an armed one over to the arriving load.
 */
#include "instructor/show_me.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_object_impl.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "engine/ui/button.h"
#include "engine/vehicle/vehicle_controller.h"
#include "instructor/at_the_wheel.h"
#include "instructor/demonstration.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

// Behind the end window the town runs a hundred times slower, as behind the others.
constexpr double kWindowTimeScale = 0.01;

void show(const Handle<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

}  // namespace

void ShowMe::reflect(TypeBuilder<ShowMe>& t) {
    t.requireReferences();
    t.field("manager", &ShowMe::manager);
    t.field("Banner", &ShowMe::Banner);
    t.field("EndWindow", &ShowMe::EndWindow);
    t.field("Dashboard", &ShowMe::Dashboard);
    t.field("ShowMeButton", &ShowMe::ShowMeButton);
    t.op("ShowMe", &ShowMe::ShowMeOperation);
    t.op("TryItMyself", &ShowMe::TryItMyself);
    t.op("EndMenu", &ShowMe::EndMenu);
}

Demonstration& ShowMe::demonstration() const {
    return runtime().service<Demonstration>();
}

void ShowMe::awake() {
    // Without the claim this is an ordinary lesson: no banner, and update never takes the wheel.
    owns_ = demonstration().claim();
    show(Banner, owns_);
    show(EndWindow, false);
    const PreferenceStore& prefs = runtime().prefs();
    show(ShowMeButton, keys::get(prefs, keys::FreeModeValue) != 1 && keys::get(prefs, keys::Multi) != 1);
}

void ShowMe::ShowMeOperation() {
    MyGameManager& controller = *manager;
    // Restart goes first: the load it asks for is then the pending one, and that is the load to
    // arm.
    controller.Restart();
    demonstration().arm(runtime().scenes().pendingLoad());
}

void ShowMe::TryItMyself() {
    // Disarmed before restarting, so the lesson comes back with the player driving.
    demonstration().arm(nullptr);
    manager->Restart();
}

void ShowMe::EndMenu() {
    demonstration().arm(nullptr);
    manager->MainMenu();
}

void ShowMe::update() {
    if (!owns_) {
        demonstration().disarmIfLost(runtime().scenes());
        return;
    }
    if (ended_) return;
    MyGameManager* controller = manager.get();
    if (!controller) return;
    if (!driver_) {
        // No car yet: try again at the next update.
        if (!controller->PlayerCar) return;
        takeOver(*controller);
        if (!driver_) return finish(*controller, "the instructor could not take the wheel");
    }
    // The lesson's own windows open in the physics step, before this update: the end
    // window is up in their place before the frame is drawn.
    const SceneObject* completed = controller->Completewindow.get();
    const SceneObject* failed = controller->FailWindow.get();
    // The windows are asked before the driver, so a finished lesson is logged as such even if the
    // instructor has stopped too.
    if (completed && completed->activeSelf()) return finish(*controller, "completed");
    if (failed && failed->activeSelf()) return finish(*controller, "failed");
    if (driver_->outcome() != LessonOutcome::Driving) finish(*controller, "stopped: " + driver_->reason());
}

void ShowMe::takeOver(MyGameManager& controller) {
    Instructor* instructor = takeTheWheel(controller);
    // driver_ stays unset, which update takes as the failure to report.
    if (!instructor) return;
    driver_ = handleOf(*instructor);
    // The car now heeds the autopilot alone, so the player cannot steer against it.
    if (VehicleController* car = controller.PlayerCarScript.get()) car->listenOnlyTo(InputSource::Autopilot);
    // The on-screen pedals and wheel would do nothing: their layer goes.
    if (SceneObject* pedal = controller.Gas1.get())
        if (SceneObject* layer = pedal->parent()) layer->setActive(false);
    if (SceneObject* dashboard = Dashboard.get())
        for (Button* button : dashboard->getComponentsInChildren<Button>(true)) button->interactable = false;
    runtime().log().log("======== Demonstration: the instructor has the wheel=============");
}

void ShowMe::finish(MyGameManager& controller, const std::string& how) {
    // Stays set, so update does nothing more and the ending runs once.
    ended_ = true;
    show(controller.Completewindow, false);
    show(controller.FailWindow, false);
    show(Banner, false);
    show(EndWindow, true);
    runtime().setTimeScale(kWindowTimeScale);
    runtime().log().log("======== Demonstration ended: " + how + "=============");
}

void ShowMe::onDestroy() {
    Demonstration& demo = demonstration();
    // Leave comes before enter: a demonstration started again from its own end window does both,
    // and the new one must stand last.
    if (owns_) demo.leave();
    if (demo.armedLoadArriving()) demo.enter();
}

}  // namespace kerbside
