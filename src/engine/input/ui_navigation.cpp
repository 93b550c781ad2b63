/*
 * Works out what a press means for moving around the UI and which widget it leads to.
 * navigationWay turns the press into a unit direction, and moveSelection measures the widgets'
 * centres and has nearestThatWay choose among them. Nothing is kept here between calls: the
 * selection lives in the EventSystem, and the caller supplies the widgets that can be reached.
 */
#include "engine/input/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

namespace {

constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

struct KeyWay {
    Key key;
    Vec2 way;
};
constexpr KeyWay kKeyWays[] = {{Key::Up, kUp},     {Key::W, kUp},   {Key::Down, kDown},   {Key::S, kDown},
                               {Key::Left, kLeft}, {Key::A, kLeft}, {Key::Right, kRight}, {Key::D, kRight}};
struct ButtonWay {
    PadButton button;
    Vec2 way;
};
constexpr ButtonWay kButtonWays[] = {{PadButton::DpadUp, kUp},
                                     {PadButton::DpadDown, kDown},
                                     {PadButton::DpadLeft, kLeft},
                                     {PadButton::DpadRight, kRight}};

}  // namespace

std::optional<Vec2> navigationWay(const DevicePress& press) {
    for (const KeyWay& k : kKeyWays)
        if (press.key == k.key) return k.way;
    for (const ButtonWay& b : kButtonWays)
        if (press.button == b.button) return b.way;
    // The pad's sticks read down as positive.
    if (press.axis == PadAxis::LeftX) return press.value > 0 ? kRight : kLeft;
    // Ways are in screen axes with y up, so a positive reading becomes kDown. Only the sign counts
    // here; how far the stick was pushed does not.
    if (press.axis == PadAxis::LeftY) return press.value > 0 ? kDown : kUp;
    return std::nullopt;
}

bool confirmsSelection(const DevicePress& press) {
    return press.key == Key::Enter || press.key == Key::Space || press.button == PadButton::A;
}

bool goesBack(const DevicePress& press) {
    return press.key == Key::Backspace || press.button == PadButton::B;
}

// Climbs from the object through its parents, so a null object is within nothing.
bool within(const SceneObject* object, const SceneObject& root) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

std::optional<Vec2> screenCentre(const SceneObject& object) {
    const auto* rect = object.getComponent<RectTransform>();
    const std::optional<Rect> r = rect ? rect->screenRect() : std::nullopt;
    if (!r) return std::nullopt;
    return r->min() + r->size() * 0.5f;
}

std::optional<std::size_t> nearestThatWay(const std::vector<Vec2>& centres, Vec2 from, Vec2 way) {
    std::optional<std::size_t> best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const Vec2 delta = centres[i] - from;
        // As the way is a unit vector along one axis, the dot product is the distance ahead and
        // the cross product below is the distance to the side.
        const float along = delta.x * way.x + delta.y * way.y;
        // Also drops the selected widget itself, whose delta is zero. Written as a negation so
        // that a NaN distance is skipped too.
        if (!(along >= 1)) continue;
        const float across = std::abs(delta.x * way.y - delta.y * way.x);
        // Going right from (0, 0), a widget at (100, 0) scores 100 and one at (60, 30) scores 60 +
        // 2 * 30 = 120, so the one straight ahead wins although the other is nearer.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

SceneObject* selectedAmong(const EventSystem& events, const std::vector<SceneObject*>& reachable) {
    SceneObject* selected = events.currentSelectedGameObject().get();
    return std::find(reachable.begin(), reachable.end(), selected) != reachable.end() ? selected : nullptr;
}

void moveSelection(EventSystem& events, const std::vector<SceneObject*>& reachable, SceneObject* first,
                   Vec2 way) {
    SceneObject* selected = selectedAmong(events, reachable);
    if (!selected) {
        if (!first || std::find(reachable.begin(), reachable.end(), first) == reachable.end())
            first = reachable.empty() ? nullptr : reachable.front();
        if (first) events.setSelectedGameObject(first);
        return;
    }
    // Left by a tap, it is not framed: the first key frames it where it is.
    if (!events.selectionShown()) {
        events.setSelectedGameObject(selected);
        return;
    }
    std::vector<Vec2> centres;
    centres.reserve(reachable.size());
    // The dereference relies on the caller's promise that each reachable object has a rectangle on
    // screen. Centres keep the order of `reachable`, so the index found below fits both lists.
    for (const SceneObject* object : reachable) centres.push_back(*screenCentre(*object));
    const std::optional<std::size_t> next = nearestThatWay(centres, *screenCentre(*selected), way);
    if (next) events.setSelectedGameObject(reachable[*next]);
}

}  // namespace kerbside
