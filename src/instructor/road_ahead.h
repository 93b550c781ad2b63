#pragma once
// RoadAhead: what lies along the planned route, as a driver reads it from the road:
// where the route runs through each stop and yield line, speed sign, light zone and
// crossing, where it bends and which way each turn goes. Distances are metres along the
// route from its start. Sign and line zones are read once, from the lesson as it is
// set up; lights and crossings change, so their zones are kept and looked at as the car
// comes up to them.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class Scene;
class SceneObject;

// One pass of the route through a zone: from the first to the last point inside it.
struct Stretch {
    float from = 0;
    float to = 0;
    std::string name;  // the zone's object name, for the summary of a drive
};

struct SpeedSign {
    Stretch at;
    int limit = 0;  // km/h
};

// The lit zones of one signal on the route: its red, yellow and green zones, of which
// at most one exists at a time.
struct Signal {
    Stretch at;
    std::vector<Handle<SceneObject>> zones;
};

struct Crossing {
    Stretch at;
    Handle<SceneObject> box;  // named "PNo" while free, "PYes" or "PYesYes" while walked on
    // Where the route meets the box's edge, metres: up to a point's spacing before `at.from`.
    float edge = 0;
};

struct Turn {
    float from = 0;
    float to = 0;
    int side = 0;  // -1 left, +1 right
};

class RoadAhead {
  public:
    RoadAhead() = default;
    // `limits`: the lanes' limits at each point of the route (none when empty).
    RoadAhead(std::vector<Vec3> route, const Scene& scene, std::vector<int> limits = {});

    const std::vector<Vec3>& points() const { return points_; }
    // Metres from the route's start to each point.
    const std::vector<float>& distances() const { return distances_; }
    float length() const { return distances_.empty() ? 0 : distances_.back(); }
    // The point `metres` along the route.
    Vec3 pointAt(float metres) const;
    // The limit of the lane `metres` along the route, km/h; 0 where it has none.
    int laneLimitAt(float metres) const;
    // The tightest radius of the route within [from, to] metres (a large number on a straight).
    float tightestRadius(float from, float to) const;
    // How sharply the route bends `metres` along, 1/radius: above 0 to the right.
    float curvatureAt(float metres) const;
    // The flat direction of the route `metres` along.
    Vec3 directionAt(float metres) const;

    const std::vector<Stretch>& stops() const { return stops_; }
    const std::vector<Stretch>& yields() const { return yields_; }
    const std::vector<SpeedSign>& speedSigns() const { return speedSigns_; }
    const std::vector<Signal>& signals() const { return signals_; }
    const std::vector<Crossing>& crossings() const { return crossings_; }
    const std::vector<Turn>& turns() const { return turns_; }

  private:
    // Every pass of the route through the zone, in order.
    std::vector<Stretch> stretchesOf(const SceneObject& zone) const;
    // Where the route comes into `zone` before the point `inside` metres along, the first in it.
    float edgeOf(const SceneObject& zone, float inside) const;
    void findTurns();

    std::vector<Vec3> points_;
    std::vector<float> distances_;
    std::vector<int> limits_;
    std::vector<float> radii_;      // at each point, from the bend of the two pieces around it
    std::vector<float> curvature_;  // the same as 1/radius, signed: above 0 to the right
    std::vector<Stretch> stops_, yields_;
    std::vector<SpeedSign> speedSigns_;
    std::vector<Signal> signals_;
    std::vector<Crossing> crossings_;
    std::vector<Turn> turns_;
};

// The colour a light on the route shows: "red", "yellow", "green", or "" when none is lit.
std::string litColour(const Signal& signal);
// A crossing box somebody walks on.
bool crossingOccupied(const Crossing& crossing);

}  // namespace kerbside
