#pragma once
// The town's scene objects laid from the road plan (road_plan.h), as plain scene JSON.
// The recipe key "network" puts them under the global `townScene`, one list per group, and
// the town's layout places each group where it belongs ("children": "${townScene.roads}"):
//
//   roads       the paved surface: per road "Road<name>" colliders (one box per straight run or
//               bend step, pitched on the hill) carrying their surface pieces; the junction pads
//               ("Road<node>") with their corner pavements; the roundabout and its island; the
//               turning circles; the car park with its bays; lay-bys
//   junctions   per signal junction "Junction<node>": its TrafficLightSystem and the twelve
//               lamps, each lamp at its approach's stop line carrying its "Red", "Yellow" or
//               "Green" zone and its lit lens on the kerb
//   signals     the signal heads on their poles, one per approach ("Signals<node>")
//   crossings   the zebras: a "PBox" box named "PNo" with its stripes, ids pbox0, pbox1, ...
//   markings    stop and yield lines, speed bumps
//   signs       the town's own signs (stop, yield, limits, one way, no entry, roundabout,
//               school, crossings, works, parking), on the kerb at the driver's right, facing them
//   works       barriers and cones
//   boundary    the grass and the wall round the town
//   lanes       a RoadLane per lane of every road and per turn through every junction and round
//               the roundabout, linked by `next`
//   paths       the AI loops (PathO, ids from the loops' names: "Loop00" is #loop00) and the
//               walkers' paths over the crossings (#walk0, ...) and along the pavements (#stroll0, ...)
//   decoration  street lamps and trees along the pavements (the full-detail build only)
//
// Every mesh and material named here is an entry of the art catalogue, which the builder
// checks as it checks every scene.

#include "expression.h"
#include "road_plan.h"

namespace kerbside::builder {

// Also adds the town's signs to `places["signs"]` and the loops' car slots to
// `places["loops"]`, so that lessons can avoid the one and use the other.
Json townObjects(const RoadPlan& plan, Json& places);

}  // namespace kerbside::builder
