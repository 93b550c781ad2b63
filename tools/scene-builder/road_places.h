#pragma once
// The named places of the town that the lessons write instead of coordinates: the recipe
// key "network" lays the plan and puts these under the global `town`, so a lesson writes
// "position": "${town.J11.S.stop}", "rotation": [0, "${town.J11.S.heading}", 0].
//
//   town.<node>                 {at, control} and one entry per arm, by the side a driver
//                               arrives from ("N", "E", "S", "W"):
//   town.<node>.<side>          {road, heading (driving in), stop (the stop line, on the
//                               right-hand lane's centre), wait (3 before the line: where a
//                               stop, yield or light zone sits), before (30 before the
//                               line), far (60 before, or the road's start), kerb (on the
//                               kerb at the line, the driver's right), exit (10 into the
//                               road leaving this way, its right-hand lane), exitHeading,
//                               noEntry (the road may not be entered from here), canArrive}
//   town.roads.<road>           {from, to, length, limit, oneWay, school, fwd, back}
//   town.roads.<road>.fwd|back  {p: a lane point every 10 from the paved start, h: the
//                               heading at each, left: the same for the second lane of a
//                               road with two lanes a way}
//   town.crossings.<name>       {at, heading, fwd: {stop, heading}, back: {...}}
//   town.layBys.<name>          {at, heading, size: [width, length]}
//   town.works.<name>           {at, heading, kind, approach: {at, heading}}
//   town.bumps                  [{at, heading}, ...]
//   town.carPark                {at, gate: {at, heading}, bays: [{at, heading}], angle:
//                               {at, heading, corners: [the bay's 4 corners], carCorners:
//                               [the 4 corners of a car parked square in its middle]}}
//   town.signs                  [{at, kind}] every sign the town itself stands up
//
// Points are [x, y, z] on the road surface; headings are degrees (road_plan.h).

#include "expression.h"
#include "road_plan.h"

namespace kerbside::builder {

Json townPlaces(const RoadPlan& plan);

// Where the car park's bays and its angle bay lie, shared by the places and the objects.
struct CarParkLayout {
    P3 centre;
    double heading = 0;  // from the gate into the car park
    std::vector<Station> bays;
    Station angle;
    double angleDegrees = 45;
};
CarParkLayout carParkLayout(const RoadPlan& plan);

// Distances into each arm at which the places stand (road_places.cpp), shared with the
// objects so the lines, lamps and zones sit where the places say.
constexpr double kStopLineBack = 1.0;  // the stop line, back from the junction's pad
constexpr double kWaitBack = 3.0;      // a zone's centre, back from the pad

// The arm's road as seen by a driver arriving at the node: the lane point `back` before
// the node's pad (in the road's right-hand lane towards the node).
Station arrival(const RoadPlan& plan, const Node& node, const Arm& arm, double back, int lane = 0);
// Leaving the node along the arm: the lane point `into` past the pad.
Station departure(const RoadPlan& plan, const Node& node, const Arm& arm, double into, int lane = 0);
// A driver may arrive along the arm (the road is not one-way away from the node).
bool canArrive(const RoadPlan& plan, const Arm& arm);
bool canLeave(const RoadPlan& plan, const Arm& arm);

Json pointJson(P3 p);
double rounded(double v);

}  // namespace kerbside::builder
