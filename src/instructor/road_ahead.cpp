/*
 * Turns a planned route and the lesson's scene into lists a driver can look up by distance. The
 * constructor lays out flat running distances first, since the bends, the turns and the walk over
 * the scene's zones all read them. Lookups search those distances, which never fall from one point
 * to the next. Lights and crossings are kept as handles, and litColour and crossingOccupied read
 * their present state when asked.
 */
#include "instructor/road_ahead.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "instructor/zone_box.h"

namespace kerbside {

namespace {

constexpr float kStraight = 1e6f;
// A bend sharper than this per metre is part of a turn, degrees.
constexpr float kTurningPerMetre = 2.0f;
// A turn is a bend of at least this much, degrees.
constexpr float kTurnAngle = 45;

// Angle in radians around the vertical: 0 along +z, a quarter turn (pi/2) along +x.
float heading(const Vec3& from, const Vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z);
}

// Brings a difference of two headings back within half a turn either way. From 170 to -170 degrees
// the plain difference is -340; adding a full turn gives the 20 degrees really turned.
float wrapped(float radians) {
    while (radians > glm::pi<float>()) radians -= 2 * glm::pi<float>();
    while (radians < -glm::pi<float>()) radians += 2 * glm::pi<float>();
    return radians;
}

bool speedTag(const std::string& tag, int& limit) {
    static constexpr const char* kLimits[] = {"30", "40", "50", "60", "70", "80", "100"};
    if (std::find_if(std::begin(kLimits), std::end(kLimits), [&](const char* l) { return tag == l; }) ==
        std::end(kLimits))
        return false;
    std::from_chars(tag.data(), tag.data() + tag.size(), limit);
    return true;
}

}  // namespace

RoadAhead::RoadAhead(std::vector<Vec3> route, const Scene& scene, std::vector<int> limits)
    : points_(std::move(route)), limits_(std::move(limits)) {
    // One limit per point whatever the caller passed, because laneLimitAt indexes this list by
    // point; missing ones become 0.
    limits_.resize(points_.size(), 0);
    distances_.assign(points_.size(), 0);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        Vec3 piece = points_[i] - points_[i - 1];
        piece.y = 0;
        distances_[i] = distances_[i - 1] + glm::length(piece);
    }
    radii_.assign(points_.size(), kStraight);
    curvature_.assign(points_.size(), 0);
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        const float bend = wrapped(heading(points_[i], points_[i + 1]) - heading(points_[i - 1], points_[i]));
        const float span = (distances_[i + 1] - distances_[i - 1]) / 2;
        // Repeated points leave no span to divide by; they and near-straight ones keep the
        // straight values set above. A bend of 0.5 radians over a span of 1.5 gives radius 3.
        if (std::abs(bend) <= 1e-3f || span <= 1e-3f) continue;
        radii_[i] = span / std::abs(bend);
        curvature_[i] = bend / span;
    }
    findTurns();

    // Signs and lines of the lesson as set up; lights and crossings whether lit or not.
    scene.walk([&](SceneObject& o) {
        const std::string& tag = o.tag();
        const bool light = tag == "Red" || tag == "Yellow" || tag == "Green";
        // Lights and crossing boxes are taken even while inactive, since they change during the
        // drive; other zones count only if active now.
        if (!light && tag != "PBox" && !o.activeInHierarchy()) return true;
        int limit = 0;
        for (const Stretch& at : stretchesOf(o)) {
            if (tag == "Stop") stops_.push_back(at);
            if (tag == "Yield") yields_.push_back(at);
            if (speedTag(tag, limit)) speedSigns_.push_back({at, limit});
            if (tag == "PBox") crossings_.push_back({at, o.handle(), edgeOf(o, at.from)});
            if (!light) continue;
            // The colour zones of one signal cover the same stretch, so zones whose ends both
            // agree within half a metre join one entry.
            auto same = std::find_if(signals_.begin(), signals_.end(), [&](const Signal& s) {
                return std::abs(s.at.from - at.from) < 0.5f && std::abs(s.at.to - at.to) < 0.5f;
            });
            if (same == signals_.end()) same = signals_.insert(signals_.end(), Signal{at, {}});
            same->zones.push_back(o.handle());
        }
        return true;
    });
    const auto byPlace = [](const auto& a, const auto& b) { return a.at.from < b.at.from; };
    std::sort(stops_.begin(), stops_.end(),
              [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    std::sort(yields_.begin(), yields_.end(),
              [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    std::sort(speedSigns_.begin(), speedSigns_.end(), byPlace);
    std::sort(signals_.begin(), signals_.end(), byPlace);
    std::sort(crossings_.begin(), crossings_.end(), byPlace);
}

// Opens a stretch at each step from outside to inside, so a route that passes twice yields two. If
// only the points at 3 and 4.5 are inside, the stretch is 3 to 4.5; a single point gives equal
// ends.
std::vector<Stretch> RoadAhead::stretchesOf(const SceneObject& zone) const {
    std::vector<Stretch> found;
    const std::optional<ZoneBox> box = zoneBoxOf(zone);
    if (!box) return found;
    bool inside = false;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const bool now = box->containsFlat(points_[i]);
        if (now && !inside) found.push_back({distances_[i], distances_[i], zone.name()});
        if (now) found.back().to = distances_[i];
        inside = now;
    }
    return found;
}

float RoadAhead::edgeOf(const SceneObject& zone, float inside) const {
    // Halve the piece from the point before the first one inside until the edge is known
    // to a centimetre.
    const std::optional<ZoneBox> box = zoneBoxOf(zone);
    const auto first = std::lower_bound(distances_.begin(), distances_.end(), inside);
    // With no box, or a route that starts inside, there is no outside point to search from, and
    // `inside` goes back unchanged.
    if (!box || first == distances_.begin() || first == distances_.end()) return inside;
    float out = *(first - 1);
    // `out` stays outside and `inside` stays inside as the gap halves: 1.5 is under a centimetre
    // after eight rounds.
    while (inside - out > 0.01f) {
        const float half = (inside + out) / 2;
        (box->containsFlat(pointAt(half)) ? inside : out) = half;
    }
    return inside;
}

// Gathers neighbouring points that bend more than 2 degrees a metre (a radius under about 29 m)
// and keeps the run if its signed bends add up to 45 degrees. Opposite bends cancel: 30 right and
// at once 30 left is no turn.
void RoadAhead::findTurns() {
    Turn turn;
    float total = 0;
    bool in = false;
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        const float bend = wrapped(heading(points_[i], points_[i + 1]) - heading(points_[i - 1], points_[i]));
        const float span = std::max(1e-3f, (distances_[i + 1] - distances_[i - 1]) / 2);
        const bool turning = glm::degrees(std::abs(bend)) / span > kTurningPerMetre;
        if (turning && !in) {
            turn.from = distances_[i];
            total = 0;
            in = true;
        }
        if (in) total += bend;
        if (in && !turning) {
            in = false;
            if (glm::degrees(std::abs(total)) >= kTurnAngle) {
                turn.to = distances_[i];
                turn.side = total > 0 ? 1 : -1;
                turns_.push_back(turn);
            }
        }
    }
}

Vec3 RoadAhead::pointAt(float metres) const {
    if (points_.empty()) return {0, 0, 0};
    if (metres <= 0) return points_.front();
    const auto after = std::lower_bound(distances_.begin(), distances_.end(), metres);
    if (after == distances_.end()) return points_.back();
    const std::size_t i = static_cast<std::size_t>(after - distances_.begin());
    if (i == 0) return points_.front();
    const float span = distances_[i] - distances_[i - 1];
    // Two points on the same spot leave no span to divide by; the later one is taken.
    const float t = span > 1e-4f ? (metres - distances_[i - 1]) / span : 1.0f;
    return glm::mix(points_[i - 1], points_[i], t);
}

int RoadAhead::laneLimitAt(float metres) const {
    if (points_.empty()) return 0;
    const auto after = std::lower_bound(distances_.begin(), distances_.end(), metres);
    return limits_[std::min(static_cast<std::size_t>(after - distances_.begin()), points_.size() - 1)];
}

float RoadAhead::curvatureAt(float metres) const {
    if (points_.empty()) return 0;
    const auto after = std::lower_bound(distances_.begin(), distances_.end(), metres);
    const std::size_t i = std::min(static_cast<std::size_t>(after - distances_.begin()), points_.size() - 1);
    return curvature_[i];
}

Vec3 RoadAhead::directionAt(float metres) const {
    // pointAt clamps, so at the very start or end half a metre of this chord remains to give the
    // direction; well past the end both fall on one point and +z is returned.
    Vec3 d = pointAt(metres + 0.5f) - pointAt(metres - 0.5f);
    d.y = 0;
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : Vec3{0, 0, 1};
}

// Looks only at route points inside the range; with none there it reports a straight.
float RoadAhead::tightestRadius(float from, float to) const {
    float tightest = kStraight;
    const auto first = std::lower_bound(distances_.begin(), distances_.end(), from);
    for (auto it = first; it != distances_.end() && *it <= to; ++it)
        tightest = std::min(tightest, radii_[static_cast<std::size_t>(it - distances_.begin())]);
    return tightest;
}

std::string litColour(const Signal& signal) {
    for (const Handle<SceneObject>& zone : signal.zones) {
        const SceneObject* z = zone.get();
        // Zones gone or switched off show nothing; the first active one decides.
        if (!z || !z->activeInHierarchy()) continue;
        return z->tag() == "Red" ? "red" : z->tag() == "Yellow" ? "yellow" : "green";
    }
    return "";
}

bool crossingOccupied(const Crossing& crossing) {
    const SceneObject* box = crossing.box.get();
    return box && (box->name() == "PYes" || box->name() == "PYesYes");
}

}  // namespace kerbside
