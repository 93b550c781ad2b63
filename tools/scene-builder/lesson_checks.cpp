#include "lesson_checks.h"

#include <set>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "lesson_geometry.h"
#include "lesson_route.h"
#include "level/my_game_manager.h"
#include "world/checkpoint_system.h"
#include "world/icp.h"
#include "zone_words.h"

namespace kerbside::builder {
namespace {

constexpr int kDrivenCar = 18;  // the menu always hands over car 18
// How far a car parked in the middle of the angle bay must reach into each corner zone,
// so that a car a hand's breadth off the middle still counts every corner.
constexpr float kCornerReach = 0.15f;

std::string lessonName(std::size_t lesson) {
    return "lesson " + std::to_string(lesson);
}

// Every object at or below `root`, switched on or not.
template <class F>
void walk(const SceneObject& root, F&& f) {
    f(root);
    for (const auto& child : root.children()) walk(*child, f);
}

void checkZones(std::size_t lesson, const SceneObject& root, const ZoneWords& words,
                std::vector<std::string>& faults) {
    walk(root, [&](const SceneObject& o) {
        const Collider* collider = o.getComponent<Collider>();
        if (!collider || !collider->isTrigger || o.getComponent<ICP>()) return;
        if (std::string why = words.problemWith(o.tag(), o.name()); !why.empty())
            faults.push_back(lessonName(lesson) + ": " + o.path() + ": " + why);
    });
}

struct Sign {
    const SceneObject* object;
    std::string face;  // mesh and first material: what a driver sees
    Vec2 at;
    std::size_t from;  // the first lesson that shows it
    bool ownOnly;      // part of one lesson's own objects, not of a sign group
};

void collectSigns(const SceneObject& root, std::size_t from, bool ownOnly, std::vector<Sign>& out) {
    walk(root, [&](const SceneObject& o) {
        const MeshRenderer* r = o.getComponent<MeshRenderer>();
        if (!r || !r->mesh.starts_with("signs/")) return;
        std::string face = r->mesh;
        if (!r->materials.empty() && r->materials.front()) face += " " + r->materials.front()->name();
        out.push_back({&o, face, flat(o.transform().position()), from, ownOnly});
    });
}

// Two different faces at one spot, reported once, for the first lesson that shows both.
// The town's own signs (everything outside the lessons' roots and sign groups) stand in
// every lesson.
void checkSignSpots(const Scene& scene, const MyGameManager& m, std::vector<std::string>& faults) {
    std::vector<Sign> signs;
    std::set<const SceneObject*> lessonRoots;
    for (std::size_t i = 0; i < m.TrafficSigns.size(); ++i)
        if (const SceneObject* g = m.TrafficSigns[i].get()) {
            collectSigns(*g, i, false, signs);
            lessonRoots.insert(g);
        }
    for (std::size_t i = 0; i < m.Levels.size(); ++i)
        if (const SceneObject* l = m.Levels[i].get()) {
            collectSigns(*l, i, true, signs);
            lessonRoots.insert(l);
        }
    for (const auto& root : scene.roots())
        if (!lessonRoots.contains(root.get())) collectSigns(*root, 0, false, signs);
    for (std::size_t a = 0; a < signs.size(); ++a) {
        for (std::size_t b = a + 1; b < signs.size(); ++b) {
            const Sign& s = signs[a];
            const Sign& t = signs[b];
            if (s.face == t.face) continue;
            if (s.ownOnly && t.ownOnly && s.from != t.from) continue;  // never in one lesson
            if (s.ownOnly && t.from > s.from) continue;
            if (t.ownOnly && s.from > t.from) continue;
            const float apart = glm::length(s.at - t.at);
            if (apart >= kSignSpot) continue;
            faults.push_back(lessonName(std::max(s.from, t.from)) + ": " + s.object->path() + " (" + s.face +
                             ") and " + t.object->path() + " (" + t.face + ") stand " + metres(apart) +
                             " apart: two different signs at one spot");
        }
    }
}

// The footprint of the driven car's body, relative to the car's own position.
std::optional<Box2> carBody(const MyGameManager& m) {
    if (m.cars.size() <= kDrivenCar || !m.cars[kDrivenCar]) return std::nullopt;
    const SceneObject& car = *m.cars[kDrivenCar];
    std::optional<Box2> body;
    walk(car, [&](const SceneObject& o) {
        const auto* box = o.getComponent<BoxCollider>();
        if (body || !box || box->isTrigger) return;
        body = footprint(o, *box);
        body->centre -= flat(car.transform().position());
    });
    return body;
}

void checkAngleParking(std::size_t lesson, const SceneObject& root, const MyGameManager& m,
                       std::vector<std::string>& faults) {
    walk(root, [&](const SceneObject& bay) {
        if (bay.name() != "AngleParking") return;
        const std::optional<Box2> body = carBody(m);
        if (!body) {
            faults.push_back(lessonName(lesson) + ": " + bay.path() + ": car " + std::to_string(kDrivenCar) +
                             " has no solid box body to park in it");
            return;
        }
        // The car parked in the middle of the bay, turned as the bay is.
        Box2 parked = *body;
        parked.centre = flat(bay.transform().position());
        parked.axisX = flat(bay.transform().right());
        parked.axisZ = flat(bay.transform().forward());
        for (const char* corner : {"1", "2", "3", "4"}) {
            const SceneObject* zone = nullptr;
            for (const auto& child : bay.children())
                if (child->tag() == corner) zone = child.get();
            const auto* box = zone ? zone->getComponent<BoxCollider>() : nullptr;
            if (!box) {
                faults.push_back(lessonName(lesson) + ": " + bay.path() + " has no corner zone tagged \"" +
                                 corner + "\"");
                continue;
            }
            const float reach = overlapDepth(parked, footprint(*zone, *box));
            if (reach < kCornerReach)
                faults.push_back(lessonName(lesson) + ": " + zone->path() + ": a car parked in the bay " +
                                 (reach <= 0
                                      ? "does not reach this corner zone (" + metres(-reach) + " short)"
                                      : "reaches only " + metres(reach) + " into this corner zone"));
        }
    });
}

}  // namespace

std::vector<std::string> checkLessons(const Scene& scene) {
    std::vector<std::string> faults;
    const std::vector<MyGameManager*> managers = scene.findObjectsOfType<MyGameManager>(true);
    if (managers.size() != 1) return faults;  // scene_checks names a scene without exactly one
    const MyGameManager& m = *managers.front();
    const ZoneWords words;
    const LaneNetwork lanes(scene);
    for (std::size_t lesson = 0; lesson < m.Levels.size(); ++lesson) {
        const SceneObject* root = m.Levels[lesson].get();
        if (!root) continue;
        checkZones(lesson, *root, words, faults);
        checkAngleParking(lesson, *root, m, faults);
        if (!lanes.empty()) {
            const SceneObject* spawn = lesson < m.SpawnPoint.size() ? m.SpawnPoint[lesson].get() : nullptr;
            const auto* chain = root->getComponentInChildren<CheckpointSystem>(true);
            if (spawn && chain) lanes.checkRoute(lessonName(lesson), *spawn, *chain, faults);
        }
    }
    checkSignSpots(scene, m, faults);
    return faults;
}

}  // namespace kerbside::builder
