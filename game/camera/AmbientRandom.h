// Ambient movers draw from a generator of their own, seeded from where they stand, so
// adding or removing one never shifts the game's random draws.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

inline uint64_t AmbientSeed(const eng::Component& mover) {
  const eng::Vec3 p = mover.transform().position();
  uint64_t seed = std::hash<std::string>{}(mover.name());
  for (float v : {p.x, p.y, p.z}) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    seed = seed * 1099511628211ull ^ bits;
  }
  return seed;
}

inline float Uniform(eng::Random& random, eng::Vec2 range) { return random.Range(range.x, range.y); }

}  // namespace game
