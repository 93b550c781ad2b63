#pragma once
// world/: the road world around the learner. Waypoint paths (PathO) and the AI traffic
// cars that drive them (AIMove) and stop for traffic, the player's car, red and yellow
// lights and occupied crossings; pedestrians (Pedestrians, with WalkForward for walkers
// that are not ghost cars) and the crossing boxes whose names say who is on them; the
// traffic-light cycle of each junction (TrafficLightSystem); and the chain of
// checkpoints to the parking area (CheckpointSystem, ICP) with its pointing arrow
// (lookAtDest); the lanes of the road network (RoadLane). World units are the engine's
// (y up, +z forward), times are seconds of scaled game time.

#include "world/ai_move.h"
#include "world/car_lamps.h"
#include "world/car_sensor.h"
#include "world/checkpoint_system.h"
#include "world/crossing_box.h"
#include "world/icp.h"
#include "world/look_at_dest.h"
#include "world/path_o.h"
#include "world/pedestrians.h"
#include "world/road_lane.h"
#include "world/traffic_light_system.h"
#include "world/walk_forward.h"
#include "world/walker_stride.h"
#include "world/waypoint_path.h"
#include "world/waypoint_stepper.h"
