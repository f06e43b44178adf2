/*
 * Starts the boat's particle and animation effects when asked; an effect that is not set is
 * skipped, so a boat may lack some.
 */
#include "game/player/BoatSystem.h"

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"

namespace PlayerSystem {

void BoatSystem::Fields(eng::FieldList<BoatSystem>& f) {
  TIDY_FIELD(f, boatPoint);
  TIDY_FIELD(f, toolPoint);
  TIDY_FIELD(f, countainerPoint);
  TIDY_FIELD(f, boatAnim);
  TIDY_FIELD(f, foamWave);
  TIDY_FIELD(f, ripple);
}

void BoatSystem::PlayWaves() {
  for (auto& wave : foamWave)
    if (wave) wave->Play();
}

void BoatSystem::Ripple() {
  if (ripple) ripple->Play();
  if (boatAnim) boatAnim->SetTrigger("Ripple");
}

// Takes a null boat too, so a trace can name one that may not be set.
std::string TraceName(const BoatSystem* boat) { return boat ? boat->name() : std::string("null"); }

}  // namespace PlayerSystem
