/*
 * Registers the four physics component types under the names given here and provides the engine
 * with a PhysicsWorld. A world that is already there is kept, so installing again does not replace
 * it.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
}

void InstallPhysics(Engine& engine) {
  RegisterPhysicsComponents(engine.registry());
  if (!engine.Get<PhysicsWorld>()) engine.Provide(std::make_shared<PhysicsWorld>(engine));
}

}  // namespace eng
