/*
 * Keeps one current tool and finds its parts in lists indexed by tool kind. A pick event sets the
 * index, hides the in-hand models and starts a flight, which ends with the model parented to its
 * hand point and the stowed copy switched on. Update shows one of the two through their animators'
 * Hide flags. Begin raises the automatic picks through the same event, so they take the same path.
 */
#include "game/player/PlayerMachineManager.h"

#include "engine/anim/Animator.h"
#include "game/core/EventManager.h"
#include "game/player/Player.h"

namespace PlayerSystem {

using Quillfern::Managers::EventManager;

namespace {
constexpr float kFlyInSpeed = 2;  // 0.5 s into the hands
}

void PlayerMachineManager::Fields(eng::FieldList<PlayerMachineManager>& f) {
  TIDY_FIELD(f, tools);
  TIDY_FIELD(f, toolsAnim);
  TIDY_FIELD(f, toolsAnimZapas);
  TIDY_FIELD(f, toolTargets);
  TIDY_FIELD(f, toolNullTrans);
  TIDY_FIELD(f, countainer);
  TIDY_FIELD(f, collectToolCurve);
  TIDY_FIELD(f, m_canAutoPickVacume);
  TIDY_FIELD(f, m_canAutoPickSweeper);
}

void PlayerMachineManager::Start() { StartRoutine(Begin()); }

eng::Routine PlayerMachineManager::Begin() {
  player = GetComponent<Player>();
  HideAll();
  for (auto& stowed : toolsAnimZapas)
    if (stowed) stowed->gameObject().SetActive(false);
  // Subscribed before the automatic picks below are raised, or this component would miss its own
  // events.
  Subscribe(EventManager::PickTool, &PlayerMachineManager::OnPickTool);
  co_await eng::WaitSeconds(kAutoPickDelay);
  eng::GameObject* from = toolNullTrans ? &toolNullTrans->gameObject() : nullptr;
  if (m_canAutoPickVacume) EventManager::OnPickTool(game::ToolKind::Vacume, from, true);
  // Raised second, so with both flags on the sweeper replaces the vacuum as the current tool.
  if (m_canAutoPickSweeper) EventManager::OnPickTool(game::ToolKind::Sweeper, from, true);
}

void PlayerMachineManager::Update() {
  if (!withTool || !player) return;
  // The sweeper's blade does the sweeping, so the sweeper stays in the hands.
  const bool inHands = player->Vacuming() || Current() == game::ToolKind::Sweeper;
  if (eng::Animator* model = ModelOf(toolsAnim)) model->SetBool("Hide", !inHands);
  if (eng::Animator* stowed = ModelOf(toolsAnimZapas)) stowed->SetBool("Hide", inHands);
}

void PlayerMachineManager::Feedback() {
  if (eng::Animator* stowed = ModelOf(toolsAnimZapas)) stowed->SetTrigger("Feedback");
}

void PlayerMachineManager::OnPickTool(game::ToolKind kind, eng::GameObject* from, bool picked) {
  // Set before the flight starts, because CollectTool looks up its model and hand point by this
  // index.
  current = static_cast<int>(kind);
  withTool = picked;
  HideAll();
  // A newer pick replaces a tool still on its way.
  StopRoutine(flyIn);
  if (picked) flyIn = StartRoutine(CollectTool(from));
}

void PlayerMachineManager::HideAll() {
  for (auto& model : tools)
    if (model) model->SetActive(false);
}

eng::Routine PlayerMachineManager::CollectTool(eng::Ref<eng::GameObject> from) {
  eng::Ref<eng::GameObject> model = Tool();
  eng::Ref<eng::Transform> target = ModelOf(toolTargets);
  if (!model || !target) co_return;
  model->SetActive(true);
  // Without a starting object the tool appears where it is.
  const eng::Transform& origin = from ? from->transform() : model->transform();
  const eng::Vec3 startPosition = origin.position();
  const eng::Quat startRotation = origin.rotation();
  // Read before the loop starts turning the model, so the turn heads for the pose it had when
  // picked.
  const eng::Quat endRotation = model->transform().localRotation();
  float t = 0;
  while (t < 1) {
    t += time().deltaTime * kFlyInSpeed;
    // Either object can vanish during the wait for the next frame, so both are checked again on
    // each step.
    if (!model || !target) co_return;
    const eng::Vec3 lift{0, collectToolCurve.Evaluate(t), 0};
    // The target's position is read anew on each step, so the tool still meets the hand while the
    // character moves.
    model->transform().SetPosition(eng::Lerp(startPosition, target->position(), t) + lift);
    model->transform().SetLocalRotation(eng::Slerp(startRotation, endRotation, t));
    co_await eng::NextFrame();
  }
  if (!model || !target) co_return;
  // Parented only on arrival; clearing the local position and rotation then seats the model
  // exactly on the hand point.
  model->transform().SetParent(target.get(), false);
  model->transform().SetLocalPosition(eng::vec3::Zero);
  model->transform().SetLocalRotation(eng::Identity());
  if (eng::Animator* stowed = ModelOf(toolsAnimZapas)) {
    stowed->gameObject().SetActive(true);
    stowed->SetTrigger("ForceHide");
  }
  co_await eng::NextFrame();
}

}  // namespace PlayerSystem
