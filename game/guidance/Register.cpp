/*
 * Registers the three guidance components with the engine's component registry, each under a text
 * name that matches its class name without the namespace.
 */
#include "engine/core/Reflect.h"
#include "game/guidance/ArrowGuideLine.h"
#include "game/guidance/Tutorial.h"
#include "game/guidance/TutorialManager.h"

namespace game {
void RegisterGuidanceComponents(eng::ComponentRegistry& registry) {
  registry.Register<TutorialSystem::Tutorial>("Tutorial");
  registry.Register<TutorialSystem::TutorialManager>("TutorialManager");
  registry.Register<TutorialSystem::ArrowGuideLine>("ArrowGuideLine");
}
}  // namespace game
