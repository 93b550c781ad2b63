#pragma once
// What a built scene must hold beyond what the loader checks, worked out from the game's
// own field declarations (engine/core/reflect/field_info.h) for every component of the
// scene: the arrays the game's controllers index have all their entries, the entries
// that are indices point into their arrays, numbers lie in their ranges, named buttons
// carry their numbers, every reference a type requires is filled in, and every widget
// that must do something (a Button's onClick, a Slider's onValueChanged) has a binding.
// The recipe adds one thing only it knows: which controllers the scene holds exactly
// one of ("controllers": ["MainMenu", "Tempgarage"]).

#include <string>
#include <vector>

#include "expression.h"

namespace kerbside {
class TypeRegistry;
}

namespace kerbside::builder {

// Every fault found, each naming the object path, component and field.
std::vector<std::string> checkScene(const Json& scene, const std::vector<std::string>& controllers,
                                    const TypeRegistry& types);

}  // namespace kerbside::builder
