/*
 * Turns an unusable scene reference into one logged error that names the component, its object's
 * path and the field, then returns so the caller can carry on. setActive gets its target through
 * get, which does the reporting, so a null there needs no second message.
 */
#include "frontend/scene_refs.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside::refs {
namespace {

std::string where(const Component& owner) {
    return owner.typeName() + " on " + owner.gameObject().path();
}

}  // namespace

void reportMissing(const Component& owner, std::string_view field) {
    owner.runtime().log().error(where(owner) + ": " + std::string(field) +
                                " refers to nothing (not set in the scene, or destroyed); skipped");
}

void reportBadIndex(const Component& owner, std::string_view field, long long index, std::size_t size) {
    std::string text = where(owner) + ": " + std::string(field) + "[" + std::to_string(index) + "] ";
    // Both failures of element arrive here: with 3 entries, index 3 is beyond the array, while
    // index 1 means an empty handle.
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        text += "is beyond the array, which has " + std::to_string(size) + " entries; skipped";
    else
        text += "refers to nothing (not set in the scene, or destroyed); skipped";
    owner.runtime().log().error(text);
}

void setActive(const Component& owner, const Handle<SceneObject>& ref, bool active, std::string_view field) {
    if (SceneObject* object = get(owner, ref, field)) object->setActive(active);
}

}  // namespace kerbside::refs
