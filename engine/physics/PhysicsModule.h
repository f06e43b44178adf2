// Hooks the physics module into an engine: its component types (Rigidbody,
// BoxCollider, SphereCollider, CapsuleCollider) and its service, the PhysicsWorld,
// which also runs as a system (its FixedStep is the physics step).
//
// Dynamic bodies collide as their own shapes: boxes as oriented boxes (pieces rest on a
// face and tumble off edges), spheres and capsules as a segment with a radius (the
// character glides along walls). Only the contact sets are simplified: a capsule meets
// a box at its ends and nearest point, two round shapes at one point. See PhysicsWorld.h.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterPhysicsComponents(ComponentRegistry& registry);
void InstallPhysics(Engine& engine);
}  // namespace eng
