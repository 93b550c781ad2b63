#pragma once
// The run-time state a scenario script may look at but never set: what the game works
// out while it runs (the time scale, the car's speed and gear, the audio pause, a timed
// call waiting), as opposed to a component's fields, which a scene file sets. `print
// state` and `expect state` read it; nothing here changes the game, or even makes a
// service that was not there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kerbside {

class Component;
class Runtime;
class TypeRegistry;

// "time.scale" (run-wide), or "VehicleController.speed" / "AnyType.invoking.Op" on one
// component of an object.
struct StateName {
    std::string component;  // empty for run-wide state
    std::string name;       // "speed", "invoking.Play"
    std::string spelled() const { return component.empty() ? name : component + "." + name; }
};

// Why the name is not one the game can be asked, or nullopt when it is. With `types`,
// the component type and the operation of `invoking.OP` are checked against it.
std::optional<std::string> stateNameProblem(const StateName& state, const TypeRegistry* types);

// The value now; `component` is the object's component of the state's type (null for
// run-wide state).
nlohmann::json readState(Runtime& runtime, const StateName& state, Component* component);

// Every name, for messages: "time.scale, time.clock, ...".
std::string runWideStateNames();
std::string componentStateNames(std::string_view component);

}  // namespace kerbside
