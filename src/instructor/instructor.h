#pragma once
// The instructor: a driver who takes the learner's car through a lesson by the rules,
// for demonstrations, tests and the lesson runs of the command line. It knows the town
// only as a driver does: the lesson's route (its checkpoints and parking bay), the lanes
// of the road network (RoadLane), the signs and zones ahead (their tags and names), the
// lights' colours (which light zone is lit) and what its own rays see (cars, walkers).
// It drives through the car's own inputs, pedals and wheel, and the dashboard's buttons.
//
//   ground.h        directions and places on the ground plane
//   zone_box.h      a trigger zone's box in the world, and points inside it
//   lane_graph.h    the lanes as a graph of points, and the shortest way along it
//   u_turns.h       the U-turns the signs allow, added to the lanes
//   route_plan.h    the lesson's route: from the car through every checkpoint to the bay
//   road_ahead.h    the signs, stop and yield lines, lights and crossings on the route
//   speed_plan.h    the speed a careful driver wants for what lies ahead
//   instructor_driver.h  the component on the car that drives
//   at_the_wheel.h  the instructor put on the lesson's car: the one set-up of every drive
//   demonstration.h "Show me" across its scene load: the scratch store, adverts held
//   show_me.h       "Show me" in the town: the restart, the banner, the end window
//   register_instructor.h  its component types, for a runtime that lets it drive

#include "instructor/at_the_wheel.h"
#include "instructor/demonstration.h"
#include "instructor/ground.h"
#include "instructor/instructor_driver.h"
#include "instructor/lane_graph.h"
#include "instructor/register_instructor.h"
#include "instructor/road_ahead.h"
#include "instructor/route_plan.h"
#include "instructor/show_me.h"
#include "instructor/speed_plan.h"
#include "instructor/u_turns.h"
#include "instructor/zone_box.h"
