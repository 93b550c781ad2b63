#include "sheet/town_map.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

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

// A mark where none stands yet this near (a junction's lights beside the mark its lanes made).
void markJunction(TownMap& map, const Vec3& at) {
    constexpr float kSameJunction = 12;  // metres
    for (const Vec3& j : map.junctions)
        if (glm::distance(Vec3{j.x, 0, j.z}, Vec3{at.x, 0, at.z}) < kSameJunction) return;
    map.junctions.push_back(at);
}

bool covers(const MapRect& r, const Vec3& point) {
    const Vec3 local = glm::inverse(glm::angleAxis(glm::radians(r.yaw), Vec3{0, 1, 0})) * (point - r.centre);
    return std::abs(local.x) <= r.sizeX / 2 && std::abs(local.z) <= r.sizeZ / 2;
}

// The ways over a junction or a roundabout are the lanes that the lanes into it lead to
// (not a lane that leads on into another junction: that is a road). Ways from one lane
// in, into one lane out, or on round a ring belong to one junction. Its mark is the
// middle of the road box most of them run through, or of their points where none does;
// a junction whose ways fall in two groups (turns that share no lane) marks its box once.
void markJunctionsOfLanes(TownMap& map, const std::vector<RoadLane*>& lanes) {
    const auto leadsIn = [](const RoadLane& lane) {
        return lane.kind == "junction" || lane.kind == "roundabout";
    };
    std::vector<const RoadLane*> ways;
    std::unordered_map<const RoadLane*, std::size_t> wayNumber;
    for (const RoadLane* in : lanes)
        if (leadsIn(*in))
            for (const Handle<RoadLane>& next : in->next)
                if (const RoadLane* way = next.get();
                    way && way->kind != "junction" && !wayNumber.count(way)) {
                    wayNumber.emplace(way, ways.size());
                    ways.push_back(way);
                }
    // Groups by union: each way, then each lane in and lane out as a key of its own.
    std::vector<std::size_t> parent(ways.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    std::unordered_map<const RoadLane*, std::size_t> inKey, outKey;
    const auto key = [&](std::unordered_map<const RoadLane*, std::size_t>& keys, const RoadLane* lane) {
        const auto [it, added] = keys.try_emplace(lane, parent.size());
        if (added) parent.push_back(parent.size());
        return it->second;
    };
    const auto root = [&](std::size_t n) {
        while (parent[n] != n) n = parent[n] = parent[parent[n]];
        return n;
    };
    const auto join = [&](std::size_t a, std::size_t b) { parent[root(a)] = root(b); };
    for (const RoadLane* in : lanes)
        if (leadsIn(*in))
            for (const Handle<RoadLane>& next : in->next)
                if (const auto way = wayNumber.find(next.get()); way != wayNumber.end())
                    join(way->second, key(inKey, in));
    for (std::size_t i = 0; i < ways.size(); ++i)
        for (const Handle<RoadLane>& next : ways[i]->next) {
            const auto way = wayNumber.find(next.get());
            join(i, way != wayNumber.end() ? way->second : key(outKey, next.get()));
        }

    std::vector<std::vector<std::size_t>> groups;  // in the order their first way comes
    std::unordered_map<std::size_t, std::size_t> groupOf;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const auto [it, added] = groupOf.try_emplace(root(i), groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(i);
    }
    for (const std::vector<std::size_t>& group : groups) {
        std::vector<std::size_t> through(map.roads.size(), 0);
        Vec3 sum{0, 0, 0};
        std::size_t points = 0;
        for (const std::size_t i : group) {
            const std::vector<Vec3> line = ways[i]->points();
            if (line.empty()) continue;
            for (const Vec3& p : line) sum += p;
            points += line.size();
            for (std::size_t r = 0; r < map.roads.size(); ++r)
                if (covers(map.roads[r], line[line.size() / 2])) ++through[r];
        }
        if (points == 0) continue;
        const auto most = std::max_element(through.begin(), through.end());
        markJunction(map, most != through.end() && *most > 0
                              ? map.roads[static_cast<std::size_t>(most - through.begin())].centre
                              : sum / static_cast<float>(points));
    }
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
    const std::vector<RoadLane*> lanes = scene->findObjectsOfType<RoadLane>(true);
    for (const RoadLane* lane : lanes) map.lanes.push_back(lane->points());
    markJunctionsOfLanes(map, lanes);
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
