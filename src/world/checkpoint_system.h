#pragma once
// CheckpointSystem: the chain of checkpoints that leads the driver to the level's
// parking area. Only the current checkpoint is shown; the player's car driving into it
// (reported by its ICP) hides it and shows the next, and after the last one the parking
// area. The arrow (`pointingArrow`) is pointed at whichever is shown.
//
// start (once, before the first frame): the chain begins at checkpoint 0 and the arrow
// points at it. The scene shows checkpoint 0 and hides the others and the parking area.
// The chain moves one way only; once the parking area is shown (`cpvalue` equals the
// number of checkpoints) it is finished and further reports change nothing.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class SceneObject;
class lookAtDest;

class CheckpointSystem : public Component {
  public:
    static constexpr const char* kTypeName = "CheckpointSystem";
    static void reflect(TypeBuilder<CheckpointSystem>& t);

    std::vector<Handle<SceneObject>> CP;
    Handle<SceneObject> ParkingArea;
    Handle<lookAtDest> pointingArrow;

    // The checkpoint reached: hide it and show the next one, or the parking area.
    void onnextCP();
    // Switches the arrow's object off.
    void DisableArrow();

    int currentCheckpoint() const { return cpvalue; }
    bool finished() const;

    void start() override;

  private:
    void show(const Handle<SceneObject>& goal, const std::string& what);

    int cpvalue = 0;
};

}  // namespace kerbside
