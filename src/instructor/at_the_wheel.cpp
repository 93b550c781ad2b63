/*
 * Readies the runtime and the lesson's car for the instructor, which then drives from its own
 * fixedUpdate.
 */
#include "instructor/at_the_wheel.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "instructor/instructor_driver.h"
#include "instructor/register_instructor.h"
#include "level/my_game_manager.h"

namespace kerbside {

Instructor* takeTheWheel(MyGameManager& manager) {
    // Done before the car check, so the types are registered even when this returns null.
    registerInstructorTypes(manager.runtime().types());
    SceneObject* car = manager.PlayerCar.get();
    if (!car) {
        manager.configError("no car has been spawned for the instructor to drive");
        return nullptr;
    }
    return &car->addComponent<Instructor>();
}

}  // namespace kerbside
