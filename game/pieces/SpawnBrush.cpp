#include "game/pieces/SpawnBrush.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {
bool AllGround(std::span<eng::Collider* const> hits) {
  return std::all_of(hits.begin(), hits.end(), [](const eng::Collider* c) { return c->CompareTag("Ground"); });
}
}  // namespace

bool SpawnBrush::CanSpawn() const {
  auto* world = engine().Get<eng::PhysicsWorld>();
  if (!world) return false;
  eng::Vec3 centre = transform().position();
  // The probe usually touches one or two ground tiles; a full buffer may hide more.
  std::array<eng::Collider*, 8> buffer;
  int n = world->OverlapSphere(centre, kRadius, buffer);
  if (n < static_cast<int>(buffer.size())) return n > 0 && AllGround(std::span(buffer.data(), n));
  return AllGround(world->OverlapSphere(centre, kRadius));
}

}  // namespace game
