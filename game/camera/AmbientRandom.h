// Ambient movers draw from a generator of their own, seeded from where they stand, so
// adding or removing one never shifts the game's random draws.
#pragma once
#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

inline uint64_t AmbientSeed(const eng::Component& mover) {
  const eng::Vec3 p = mover.transform().position();
  uint64_t seed = std::hash<std::string>{}(mover.name());
  for (float v : {p.x, p.y, p.z}) seed = seed * 1099511628211ull ^ std::bit_cast<uint32_t>(v);
  return seed;
}

inline float Uniform(eng::Random& random, eng::Vec2 range) { return random.Range(range.x, range.y); }

}  // namespace game
