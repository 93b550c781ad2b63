// The helpers every operation of the controller shares: guarded access to the scene's
// objects and arrays, the cash score's limits, and the chase camera's sound and far clip.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/vehicle/vehicle_camera.h"
#include "level/my_game_manager.h"

namespace kerbside {

// Lets the controller's operations act on scene content that may be unset or out of range. The
// object and camera helpers test first, log through configError and leave the step undone, so the
// caller carries on. Names in the log come from fieldName, which works from a member's address;
// that is why references and lists arrive by reference, and a local copy would not be the field it
// looks for.
void MyGameManager::configError(std::string_view what) {
    runtime().log().error("MyGameManager (" + gameObject().path() + "): " + std::string(what));
}

std::string MyGameManager::fieldName(const void* field) const {
    return refs::fieldName(*this, field);
}

void MyGameManager::setShown(const ObjectRef& object, bool shown) {
    if (SceneObject* o = object.get()) {
        o->setActive(shown);
        return;
    }
    configError(fieldName(&object) + " is not set; it cannot be " + (shown ? "shown" : "hidden"));
}

SceneObject* MyGameManager::entry(const ObjectList& list, std::int32_t index) {
    // The sign is tested before the cast to an unsigned size. An index equal to the size is
    // already outside: with 40 entries, 39 is the last one accepted.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        configError(fieldName(&list) + "[" + std::to_string(index) + "] is outside the " +
                    std::to_string(list.size()) + " entries the scene gives; the step is skipped");
        return nullptr;
    }
    SceneObject* o = list[static_cast<std::size_t>(index)].get();
    if (!o) configError(fieldName(&list) + "[" + std::to_string(index) + "] is not set; the step is skipped");
    return o;
}

void MyGameManager::setEntryShown(const ObjectList& list, std::int32_t index, bool shown) {
    if (SceneObject* o = entry(list, index)) o->setActive(shown);
}

void MyGameManager::addCash(std::int32_t amount) {
    // Widened before adding, so the sum cannot overflow: 2147483000 + 1000 gives 2147484000 here
    // and is stored as 2147483647. Only the upper end is held.
    const std::int64_t sum = std::int64_t{CurrentCash} + amount;
    CurrentCash =
        static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

void MyGameManager::loseCash(std::int32_t amount) {
    // A score of 30 that loses 50 gives -20 here and is stored as 0.
    const std::int64_t rest = std::int64_t{CurrentCash} - amount;
    CurrentCash = static_cast<std::int32_t>(std::max<std::int64_t>(rest, 0));
}

void MyGameManager::playOnCamera(const std::shared_ptr<AudioClip>& clip) {
    VehicleCamera* camera = CarCamObj.get();
    AudioSource* source = camera ? camera->audioSource() : nullptr;
    // An unset camera and a camera without a source both arrive here as null. This test comes
    // before the clip's, so when both are missing only the source is reported.
    if (!source) {
        configError("CarCamObj has no audio source to play " + fieldName(&clip) + " on");
        return;
    }
    if (!clip) {
        configError(fieldName(&clip) + " is not set; nothing is played");
        return;
    }
    source->playOneShot(clip);
}

void MyGameManager::setFarClip(float distance) {
    Camera* camera = CarCamObj ? CarCamObj->camera() : nullptr;
    if (!camera) {
        configError("CarCamObj has no camera among its children; the far clip stays as it is");
        return;
    }
    camera->setFarClipPlane(distance);
}

float MyGameManager::farClip() {
    Camera* camera = CarCamObj ? CarCamObj->camera() : nullptr;
    // The 0 returned here means that no camera was found, not a measured distance, so a caller
    // that keeps the value has to tell the two apart.
    if (!camera) {
        configError("CarCamObj has no camera among its children; its far clip reads as 0");
        return 0;
    }
    return camera->farClipPlane();
}

}  // namespace kerbside
