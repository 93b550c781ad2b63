#pragma once
// InputAction: marks an on-screen button as the one a key or pad action presses
// (drive_bindings.h): the engine button carries "engine", the pause button and the pause
// window's resume button both carry "pause". A key press is a tap at the button's
// centre, through the same hit test a finger's tap takes, so it reaches only a button a
// tap could reach: the pause button under the open pause window is covered, and the
// resume button on top takes the key instead; nothing is pressed under an advert or
// during a scene load.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class Runtime;

class InputAction : public Component {
  public:
    static constexpr const char* kTypeName = "InputAction";
    static void reflect(TypeBuilder<InputAction>& t);

    std::string action;
};

class SceneObject;

// A tap at the centre of the object's rectangle would reach it: it or one of its
// children is what the hit test finds there.
bool tapReaches(Runtime& runtime, const SceneObject& target);
// Taps the object at the centre of its rectangle, as a finger would, when a tap there
// reaches it. False otherwise, and while a scene load or an advert holds the pointers.
bool tapCentre(Runtime& runtime, SceneObject& target);

// Taps the topmost reachable button carrying `action`. False when none could be reached.
bool pressAction(Runtime& runtime, std::string_view action);

}  // namespace kerbside
