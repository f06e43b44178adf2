/*
 * Stateless readings for the bot's goals; nothing is cached, so an answer about the HUD or a price
 * holds only for the moment it is asked.
 */
#include "apps/autoplay/Measures.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"

namespace tidy {

float FlatDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Shown(eng::Scene& scene, const std::string& path) {
  eng::GameObject* o = scene.Find(path);
  return o && o->activeInHierarchy();
}

int PriceOf(eng::Engine& engine, const Quillfern::Utilities::GameSettings* settings, game::ParameterMode mode) {
  const auto* p = settings ? settings->Parameter(mode) : nullptr;
  const Quillfern::Utilities::SaveSystem save(engine);
  // The order of the tests matters: Price is asked only when there is a parameter with a level
  // left to buy.
  return p && !p->AtMaxLevel(save) ? p->Price(save) : std::numeric_limits<int>::max();
}

}  // namespace tidy
