/*
 * Keeps a walker count in the box's own name, so stepping on or off is a rename.
 */
#include "world/crossing_box.h"

#include <string>

#include "engine/core/scene_object.h"

namespace kerbside::crossing_box {

bool isBox(const SceneObject& zone) {
    return zone.compareTag(kTag);
}

bool occupied(const SceneObject& zone) {
    return zone.name() == kOne || zone.name() == kMany;
}

void stepOnto(SceneObject& box) {
    // The else matters: two separate tests would carry an empty box to "PYesYes" in one step.
    if (box.name() == kEmpty)
        box.setName(std::string(kOne));
    else if (box.name() == kOne)
        box.setName(std::string(kMany));
}

void stepOff(SceneObject& box) {
    if (box.name() == kMany)
        box.setName(std::string(kOne));
    else if (box.name() == kOne)
        box.setName(std::string(kEmpty));
}

}  // namespace kerbside::crossing_box
