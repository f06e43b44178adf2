#include "game/player/BoatSystem.h"

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"

namespace game {

void BoatSystem::Fields(eng::FieldList<BoatSystem>& f) {
  f("boatPoint", &BoatSystem::boatPoint)("toolPoint", &BoatSystem::toolPoint)(
      "countainerPoint", &BoatSystem::countainerPoint)("boatAnim", &BoatSystem::boatAnim)(
      "foamWave", &BoatSystem::foamWave)("ripple", &BoatSystem::ripple);
}

void BoatSystem::PlayWaves() {
  for (auto& wave : foamWave)
    if (wave) wave->Play();
}

void BoatSystem::Ripple() {
  if (ripple) ripple->Play();
  if (boatAnim) boatAnim->SetTrigger("Ripple");
}

std::string TraceName(const BoatSystem* boat) { return boat ? boat->name() : std::string("null"); }

}  // namespace game
