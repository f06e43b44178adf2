/*
 * Update runs both feet through one height test, each with its own flag that carries a lift over
 * to the landing frame.
 */
#include "game/player/FootSteps.h"

#include "engine/render/ParticleSystem.h"
#include "game/frame/GameManager.h"

namespace PlayerSystem {

void FootSteps::Fields(eng::FieldList<FootSteps>& f) {
  TIDY_FIELD(f, right);
  TIDY_FIELD(f, left);
  TIDY_FIELD(f, rightEnabled);
  TIDY_FIELD(f, leftEnabled);
}

void FootSteps::Start() { gameManager = Quillfern::Managers::GameManager::instance.get(); }

void FootSteps::Update() {
  // Stopping leaves both flags as they were.
  if (!gameManager || gameManager->GetCharacterSpeedFromDM() <= 0) return;
  Step(right.get(), rightEnabled);
  Step(left.get(), leftEnabled);
}

void FootSteps::Step(eng::ParticleSystem* effect, bool& lifted) {
  if (!effect) return;
  const float height = effect->transform().position().y;
  if (height > kGround) lifted = true;
  // Heights 0.05, 0.12, 0.1, 0.08 play once, at 0.08; exactly 0.1 changes nothing.
  if (lifted && height < kGround) {
    effect->Play();
    lifted = false;
  }
}

}  // namespace PlayerSystem
