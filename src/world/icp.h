#pragma once
// ICP: the trigger of one checkpoint. When the player's car drives into it (a collider
// whose object, or whose body's object, is tagged "Player"), it advances the chain it
// reports to and, with `DisableArrow`, switches the arrow off as well. Other objects
// (AI cars, walkers) are ignored, and so is a report once the chain is finished.
//
// start (once, before the first frame): `CPSObj` is the scene's first active
// CheckpointSystem; only one chain may be active at a time. onTriggerEnter runs after
// the physics step.
//
// The car's colliders sit on child objects of the tagged car (its body shell), so the
// body's object counts too; otherwise no checkpoint would ever see the car.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class CheckpointSystem;
class Collider;

class ICP : public Component {
  public:
    static constexpr const char* kTypeName = "ICP";
    static void reflect(TypeBuilder<ICP>& t);

    bool Checkpoints = false;  // a scene marker; nothing reads it
    bool DisableArrow = false;

    CheckpointSystem* chain() const { return CPSObj.get(); }

    void start() override;
    void onTriggerEnter(Collider& other) override;

  private:
    Handle<CheckpointSystem> CPSObj;
};

}  // namespace kerbside
