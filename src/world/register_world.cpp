/*
 * Hands the component types to the registry, one ensure call per type; a new component needs its
 * own line here before scene files can name it.
 */
#include "world/register_world.h"

#include "engine/core/reflect/type_registry.h"
#include "world/world.h"

namespace kerbside {

void registerWorldTypes(TypeRegistry& types) {
    types.ensure<PathO>();
    types.ensure<RoadLane>();
    types.ensure<AIMove>();
    types.ensure<CarLamps>();
    types.ensure<Pedestrians>();
    types.ensure<WalkForward>();
    types.ensure<WalkerStride>();
    types.ensure<TrafficLightSystem>();
    types.ensure<CheckpointSystem>();
    types.ensure<ICP>();
    types.ensure<lookAtDest>();
}

}  // namespace kerbside
