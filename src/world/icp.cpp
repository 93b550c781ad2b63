/*
 * Turns a trigger contact with the player's car into one step of the level's checkpoint chain.
 * start looks the chain up once and keeps a handle; onTriggerEnter filters the collider, resolves
 * that handle again and calls the chain, so without a living chain the contact does nothing.
 */
#include "world/icp.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "world/checkpoint_system.h"

namespace kerbside {

namespace {

// The collider's own tag is tested first, so a tagged collider without a body still counts.
bool isPlayer(const Collider& c) {
    if (c.gameObject().compareTag("Player")) return true;
    const Rigidbody* body = c.attachedRigidbody();
    return body && body->gameObject().compareTag("Player");
}

}  // namespace

void ICP::reflect(TypeBuilder<ICP>& t) {
    t.field("CPSObj", &ICP::CPSObj);
    t.field("Checkpoints", &ICP::Checkpoints);
    t.field("DisableArrow", &ICP::DisableArrow);
}

void ICP::start() {
    const Scene* scene = gameObject().scene();
    CheckpointSystem* found = scene ? scene->findObjectOfType<CheckpointSystem>() : nullptr;
    if (!found) {
        runtime().log().error("ICP on " + gameObject().path() +
                              ": the scene has no active CheckpointSystem to report to");
        return;
    }
    CPSObj = handleOf(*found);
}

void ICP::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    CheckpointSystem* system = CPSObj.get();
    if (!system || system->finished()) return;
    system->onnextCP();
    if (DisableArrow) system->DisableArrow();
}

}  // namespace kerbside
