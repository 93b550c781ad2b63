#pragma once
// Small makers of scene JSON for the town's builder steps (road_objects.cpp, road_lanes.cpp).

#include <string>
#include <vector>

#include "expression.h"
#include "road_plan.h"

namespace kerbside::builder {

Json sceneObject(const std::string& name, P3 at, double heading = 0, double pitch = 0);
Json meshRenderer(const std::string& mesh, const std::vector<std::string>& materials);
Json boxCollider(P3 size, bool trigger = false);
void addComponent(Json& object, Json component);
void addChild(Json& object, Json child);
// The same object, scaled.
Json scaled(Json object, P3 scale);

}  // namespace kerbside::builder
