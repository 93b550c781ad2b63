#pragma once
// Road-world test scenes on the real physics: a flat road, waypoint paths, AI cars as
// kinematic bodies tagged "Traffic" that AIMove moves by their transforms, walkers,
// static zones and walls, and the vehicle package's hatchback as the player's car.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle_fixture.h"
#include "world/register_world.h"
#include "world/world.h"

namespace kerbside::testing {

class WorldTest : public VehicleTest {
  protected:
    // An AI car's body: 2 wide, 1.5 high, 4.5 long, centred on its origin.
    static constexpr float kCarLength = 4.5f;
    static constexpr float kCarHeight = 0.75f;  // of the origin above the road

    WorldTest() { registerWorldTypes(runtime.types()); }

    // A path group whose children are waypoints at `points`, in order.
    SceneObject& path(const std::string& name, const std::vector<Vec3>& points) {
        SceneObject& group = scene.createObject(name);
        for (std::size_t i = 0; i < points.size(); ++i) {
            SceneObject& w = scene.createObject(name + "/" + std::to_string(i), &group);
            w.transform().setPosition(points[i]);
        }
        return group;
    }
    // A straight road along +z at the cars' height, from z = 0 to z = `length`.
    SceneObject& straightPath(const std::string& name = "Lane", float length = 400) {
        return path(name, {{0, kCarHeight, 0}, {0, kCarHeight, length}});
    }

    AIMove& aiCar(const std::string& name, SceneObject& lane, const Vec3& position, int heading = 1,
                  float yaw = 0) {
        SceneObject& car = scene.createObject(name);
        car.setTag("Traffic");
        car.transform().setPosition(position);
        car.transform().setEulerAngles({0, yaw, 0});
        car.addComponent<Rigidbody>().isKinematic = true;
        car.addComponent<BoxCollider>().size = {2, 1.5f, kCarLength};
        auto& ai = car.addComponent<AIMove>();
        ai.PathGroup = lane.handle();
        ai.intAICounter = heading;
        ai.distFrompath = 1;
        return ai;
    }

    // A static box: solid, or a trigger volume (a zone).
    SceneObject& box(const std::string& name, const std::string& tag, const Vec3& position, const Vec3& size,
                     bool trigger, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent);
        o.setTag(tag);
        o.transform().setPosition(position);
        auto& collider = o.addComponent<BoxCollider>();
        collider.size = size;
        collider.isTrigger = trigger;
        return o;
    }
    // A zone across the road at `z`, 8 wide and 3 high.
    SceneObject& zoneAcross(const std::string& name, const std::string& tag, float z, float depth = 1,
                            SceneObject* parent = nullptr) {
        return box(name, tag, {0, 1.5f, z}, {8, 3, depth}, true, parent);
    }

    // A walker: a kinematic body with a small solid collider, as the town's are.
    Pedestrians& walker(const std::string& name, SceneObject& route, const Vec3& position, bool ghost) {
        SceneObject& w = scene.createObject(name);
        w.transform().setPosition(position);
        w.addComponent<Rigidbody>().isKinematic = true;
        w.addComponent<CapsuleCollider>().radius = 0.3f;
        auto& p = w.addComponent<Pedestrians>();
        p.PathGroup = route.handle();
        p.distFrompath = 0.5f;
        p.ifGhostcar = ghost;
        return p;
    }

    // A field as the scenario runner sees it, private ones included.
    static nlohmann::json field(const Component& c, const std::string& name) {
        const FieldInfo* f = c.typeInfo().field(name);
        return f ? f->write(c) : nlohmann::json();
    }

    static float z(const Component& c) { return c.transform().position().z; }
    static float yaw(const Transform& t) { return glm::degrees(std::atan2(t.forward().x, t.forward().z)); }
    static std::string nameOf(const Handle<SceneObject>& o) { return o ? o->name() : "<none>"; }

    // Frames at the game's 1/60 s until `done` holds; false when `seconds` ran out.
    template <class F>
    bool runUntil(double seconds, F&& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace kerbside::testing
