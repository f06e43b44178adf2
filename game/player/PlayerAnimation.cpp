/*
 * Turns game events and per-frame state into animator parameters. Tool and boat events fire
 * one-off triggers as they arrive, while AnimationControl rewrites the lasting flags on each
 * update. withTool links the two: the last tool event sets it, and it decides whether the
 * vacuuming flag follows the player.
 */
#include "game/player/PlayerAnimation.h"

#include "engine/anim/Animator.h"
#include "game/core/EventManager.h"
#include "game/frame/GameManager.h"
#include "game/player/DirtCleaner.h"
#include "game/player/Player.h"

namespace PlayerSystem {

using Quillfern::Managers::EventManager;

void PlayerAnimation::Fields(eng::FieldList<PlayerAnimation>& f) { TIDY_FIELD(f, anim); }

void PlayerAnimation::Start() {
  gameManager = gameObject().scene().FindObjectOfType<Quillfern::Managers::GameManager>();
  dirtCleaner = GetComponent<game::DirtCleaner>();
  player = GetComponent<Player>();
  Subscribe(EventManager::PickTool, &PlayerAnimation::OnPickTool);
  Subscribe(EventManager::OnBoat, &PlayerAnimation::OnEnterBoat);
}

void PlayerAnimation::OnPickTool(game::ToolKind kind, eng::GameObject* from, bool picked) {
  if (anim && picked) {
    anim->SetTrigger(kind == game::ToolKind::Sweeper ? "WithSwipper" : "WithTool");
    anim->SetBool("Vacuming", true);
  } else if (anim && withTool) {
    anim->SetTrigger("NoTool");
  }
  // Set last, because the branch above needs the value from before this event: putting a tool away
  // when none was held must not fire NoTool.
  withTool = picked;
}

void PlayerAnimation::OnEnterBoat(PlayerSystem::BoatSystem* boat) {
  if (anim) anim->SetTrigger("JumpBoating");
}

bool PlayerAnimation::Cleaning() const { return dirtCleaner && dirtCleaner->Cleaning(); }

void PlayerAnimation::AnimationControl() {
  if (!anim) return;
  anim->SetBool("Cleaning", Cleaning());
  if (withTool && player) anim->SetBool("Vacuming", player->Vacuming());
  anim->SetBool("Walk", gameManager && gameManager->GetCharacterSpeed() > 0);
}

}  // namespace PlayerSystem
