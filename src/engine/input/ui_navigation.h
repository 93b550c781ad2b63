#pragma once
// Moving a selection with the keys and the pad: the arrows, WASD, the d-pad and the left
// stick each point a way on screen, and the selection moves to the nearest widget that
// way, a widget off to the side counting as twice as far as one straight ahead. With
// nothing that way the selection stays where it is. Both the Controls panel and the
// windows (window_navigation.h) move their selection by this one rule.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/device_input.h"

namespace kerbside {

class EventSystem;
class SceneObject;

// The way a key, d-pad button or stick push points, in screen axes (y up); none for
// any other press.
std::optional<Vec2> navigationWay(const DevicePress& press);
// Enter, Space or the pad's A: press what is selected.
bool confirmsSelection(const DevicePress& press);
// Backspace or the pad's B: leave the window, where it has a way back.
bool goesBack(const DevicePress& press);

// The object is `root` or lies under it.
bool within(const SceneObject* object, const SceneObject& root);

// The centre of the object's rectangle on screen; none when it has no rectangle.
std::optional<Vec2> screenCentre(const SceneObject& object);

// Which of `centres` is the nearest `way` from `from`: at least a pixel that way, scored
// by the distance along it plus twice the distance across. None when nothing lies that
// way. Ties go to the earlier one.
std::optional<std::size_t> nearestThatWay(const std::vector<Vec2>& centres, Vec2 from, Vec2 way);

// Moves the event system's selection among `reachable` (objects with a rectangle on
// screen). A selection that is not one of them (none, or one left behind in another
// window) is replaced by `first` when it is reachable, else by the first of them, and
// the way is not followed: the first move of the keys only shows where they are. So
// does a selection a tap left, which is not framed until a key moves it.
void moveSelection(EventSystem& events, const std::vector<SceneObject*>& reachable, SceneObject* first,
                   Vec2 way);

// The selection when it is one of `reachable`, else null.
SceneObject* selectedAmong(const EventSystem& events, const std::vector<SceneObject*>& reachable);

}  // namespace kerbside
