#pragma once
// What a built scene must hold beyond what the loader checks: the arrays the game's
// controllers index must have all their entries, named buttons must carry their numbers,
// every reference a controller needs must be filled in, every button and slider must do
// something. The checks are data (a checks file beside the recipe):
//
//   {"unique":   ["MainMenu"],                        exactly one in the scene
//    "complete": ["MainMenu"],                        every object, component and asset
//                                                     field set, no empty array entry
//    "optional": {"MainMenu": ["Music"]},             fields "complete" lets stay empty
//    "arrays":   [{"component": "MainMenu", "field": "LevelButtons", "count": 39}],
//    "names":    [{"component": "MainMenu", "field": "LevelButtons", "first": 1}],
//    "widgetsBound": true}                            every Button / Slider has a binding

#include <string>
#include <vector>

#include "expression.h"

namespace kerbside {
class TypeRegistry;
}

namespace kerbside::builder {

// Every fault found, each naming the object path, component and field.
std::vector<std::string> checkScene(const Json& scene, const Json& checks, const TypeRegistry& types);

}  // namespace kerbside::builder
