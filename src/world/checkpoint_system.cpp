/*
 * Leads the driver through a list of goals by one index, `cpvalue`. Each call of onnextCP hides
 * the current checkpoint, advances the index and lets show reveal the next goal and aim the arrow
 * at it. An index equal to the list's size means the parking area is the goal.
 */
#include "world/checkpoint_system.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "world/look_at_dest.h"

namespace kerbside {

// Every reference must be filled in: a chain with a gap or no arrow leads nowhere.
void CheckpointSystem::reflect(TypeBuilder<CheckpointSystem>& t) {
    t.requireReferences();
    t.field("CP", &CheckpointSystem::CP);
    t.field("cpvalue", &CheckpointSystem::cpvalue);
    t.field("ParkingArea", &CheckpointSystem::ParkingArea);
    t.field("pointingArrow", &CheckpointSystem::pointingArrow);
    t.op("onnextCP", &CheckpointSystem::onnextCP);
    t.op("DisableArrow", &CheckpointSystem::DisableArrow);
}

void CheckpointSystem::start() {
    cpvalue = 0;
    if (CP.empty()) {
        runtime().log().error("CheckpointSystem on " + gameObject().path() +
                              ": CP holds no checkpoint, so the chain leads nowhere");
        // With an empty list finished() is already true, so onnextCP does nothing and does not
        // reveal the parking area.
        return;
    }
    if (lookAtDest* arrow = pointingArrow.get()) arrow->Target = CP.front();
}

bool CheckpointSystem::finished() const {
    return cpvalue < 0 || static_cast<std::size_t>(cpvalue) >= CP.size();
}

void CheckpointSystem::onnextCP() {
    if (finished()) return;
    // A missing checkpoint is skipped over here; the chain still advances.
    if (SceneObject* reached = CP[static_cast<std::size_t>(cpvalue)].get()) reached->setActive(false);
    ++cpvalue;
    // With three checkpoints the third report moves `cpvalue` from 2 to 3 and shows the parking
    // area.
    if (static_cast<std::size_t>(cpvalue) < CP.size())
        show(CP[static_cast<std::size_t>(cpvalue)], "CP[" + std::to_string(cpvalue) + "]");
    else
        show(ParkingArea, "ParkingArea");
}

void CheckpointSystem::show(const Handle<SceneObject>& goal, const std::string& what) {
    SceneObject* shown = goal.get();
    if (!shown) {
        runtime().log().error("CheckpointSystem on " + gameObject().path() + ": the next goal " + what +
                              " is missing; the arrow keeps its old target");
        // The index has already moved on, so the next report continues from the missing goal.
        return;
    }
    shown->setActive(true);
    if (lookAtDest* arrow = pointingArrow.get()) arrow->Target = goal;
}

void CheckpointSystem::DisableArrow() {
    if (lookAtDest* arrow = pointingArrow.get()) arrow->gameObject().setActive(false);
}

}  // namespace kerbside
