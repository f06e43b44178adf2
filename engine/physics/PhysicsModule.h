// Hooks the physics module into an engine: its component types (Rigidbody,
// BoxCollider, SphereCollider, CapsuleCollider) and its service, the PhysicsWorld,
// which also runs as a system (its FixedStep is the physics step).
//
// Static and trigger colliders are exact boxes, spheres and capsules. Dynamic bodies
// collide through simpler features: spheres and capsules through their core segment,
// boxes through their eight corners, so that a pushed piece rests on a face and tumbles
// off an edge, while staying cheap and steady. Two boxes therefore miss edge-on-edge
// contact. See PhysicsWorld.h for the step.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterPhysicsComponents(ComponentRegistry& registry);
void InstallPhysics(Engine& engine);
}  // namespace eng
