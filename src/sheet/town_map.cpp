#include "sheet/town_map.h"

#include <cctype>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/scene/scene_manager.h"
#include "level/my_game_manager.h"
#include "world/checkpoint_system.h"
#include "world/icp.h"
#include "world/road_lane.h"
#include "world/traffic_light_system.h"

namespace kerbside {

namespace {

constexpr const char* kRoadsRoot = "Roads";

bool under(const SceneObject& object, const char* ancestor) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().name() == ancestor) return true;
    return false;
}

bool within(const SceneObject& object, const SceneObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

MapRect boxOf(const BoxCollider& box) {
    const Transform& t = box.gameObject().transform();
    const Vec3 scale = t.lossyScale();
    MapRect r;
    r.centre = t.position() + t.rotation() * (box.center * scale);
    r.sizeX = std::abs(box.size.x * scale.x);
    r.sizeZ = std::abs(box.size.z * scale.z);
    r.yaw = t.eulerAngles().y;
    return r;
}

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// What a zone of the lesson is, by its tag; empty for what the map leaves out.
std::string zoneKind(const SceneObject& zone) {
    const std::string& tag = zone.tag();
    if (zone.getComponent<ICP>()) return "checkpoint";
    if (tag == "Stop") return "stop";
    if (tag == "Yield") return "yield";
    if (tag == "Parking") return "parking";
    if (allDigits(tag) && tag.size() >= 2) return "speed";
    if (tag == "Untagged" || tag.empty() || tag == "Traffic") return "";
    return "sign";
}

// Every lane into a junction ends near its middle: one mark for all of them.
void markJunction(TownMap& map, const Vec3& at) {
    constexpr float kSameJunction = 8;  // metres
    for (const Vec3& j : map.junctions)
        if (glm::distance(Vec3{j.x, 0, j.z}, Vec3{at.x, 0, at.z}) < kSameJunction) return;
    map.junctions.push_back(at);
}

}  // namespace

TownMap collectTownMap(Runtime& runtime, int lesson) {
    TownMap map;
    Scene* scene = runtime.scenes().active();
    if (!scene) return map;
    for (const BoxCollider* box : scene->findObjectsOfType<BoxCollider>(true)) {
        if (box->isTrigger || !under(box->gameObject(), kRoadsRoot)) continue;
        MapRect r = boxOf(*box);
        r.kind = "road";
        r.label = box->gameObject().name();
        map.roads.push_back(r);
    }
    for (const RoadLane* lane : scene->findObjectsOfType<RoadLane>(true)) {
        map.lanes.push_back(lane->points());
        // A lane that ends in a junction or a roundabout marks it, lights or not.
        if ((lane->kind == "junction" || lane->kind == "roundabout") && !map.lanes.back().empty())
            markJunction(map, map.lanes.back().back());
    }
    for (const TrafficLightSystem* lights : scene->findObjectsOfType<TrafficLightSystem>(true))
        markJunction(map, lights->gameObject().transform().position());

    const MyGameManager* manager = scene->findObjectOfType<MyGameManager>(true);
    if (!manager || lesson < 0 || static_cast<std::size_t>(lesson) >= manager->Levels.size()) return map;
    const SceneObject* root = manager->Levels[static_cast<std::size_t>(lesson)].get();
    if (!root) return map;
    for (const BoxCollider* box : scene->findObjectsOfType<BoxCollider>(true)) {
        const SceneObject& zone = box->gameObject();
        if (!box->isTrigger || !within(zone, *root)) continue;
        std::string kind = zoneKind(zone);
        if (kind.empty()) continue;
        MapRect r = boxOf(*box);
        r.kind = std::move(kind);
        r.label = zone.tag() == "Untagged" ? zone.name() : zone.tag();
        map.zones.push_back(r);
    }
    return map;
}

}  // namespace kerbside
