#pragma once
// physics/: the engine's physics on Bullet. Box, sphere and capsule colliders (on any
// object of a hierarchy, centred and scaled with it), trigger volumes, rigid bodies
// (dynamic or kinematic, with frozen position and rotation axes), the PhysicsWorld
// that steps them at the fixed step and delivers trigger enter / stay / exit and
// collision-enter events to the components of both objects, and ray casts that hit
// trigger volumes too and report the hit collider, its object and its body's object.
// An object switched off leaves the world silently and returns when switched on.

#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigidbody.h"
