#include "game/progression/GateSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiBinding.h"
#include "game/core/EventManager.h"
#include "game/core/Phrase.h"
#include "game/core/SaveSystem.h"
#include "game/feedback/BillboardSystem.h"
#include "game/feedback/TipTween.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;
using Quillfern::Managers::GameManager;

namespace {
constexpr float kLabelRise = 3;                // units the label flies up
constexpr float kLabelSpin = 1000;             // degrees per second about its up axis
constexpr int kMinPush = 100, kMaxPush = 200;  // force on each debris piece, along forward

std::string Percent(const eng::Engine& engine, int value) {
  return Phrase(engine, "number.percent", {{"percent", value}});
}
}  // namespace

void GateSystem::Fields(eng::FieldList<GateSystem>& f) {
  TIDY_FIELD(f, firstGates);
  TIDY_FIELD(f, endMode);
  TIDY_FIELD(f, targetMode);
  TIDY_FIELD(f, starMode);
  TIDY_FIELD(f, createMode);
  TIDY_FIELD(f, price);
  TIDY_FIELD(f, tipPanel);
  TIDY_FIELD(f, priceText);
  TIDY_FIELD(f, tipText);
  TIDY_FIELD(f, explodeObjects);
  TIDY_FIELD(f, normalObjects);
  TIDY_FIELD(f, starIcon);
  TIDY_FIELD(f, coinIcon);
  TIDY_FIELD(f, lockIcon);
  TIDY_FIELD(f, ArrowIcon);
  TIDY_FIELD(f, lable);
  TIDY_FIELD(f, effect);
  TIDY_FIELD(f, colliders);
  TIDY_FIELD(f, tipCurve);
  TIDY_FIELD(f, tipShowRange);
  TIDY_FIELD(f, exploded);
  TIDY_FIELD(f, collectedTrahses);
  TIDY_FIELD(f, oneTimeShow);
  TIDY_FIELD(f, oneTimeEndGateOpened);
  TIDY_FIELD(f, oneTimeStarGateOpened);
  TIDY_FIELD(f, saveName);
}

// Replaces any value the level data gave the field; Explode passes this name to the save data.
void GateSystem::Awake() { saveName = engine().activeSceneName(); }

void GateSystem::Start() {
  if (eng::GameObject* found = gameObject().scene().FindWithTag("Player")) player = &found->transform();
  if (tipPanel) tipSize = tipPanel->transform().localScale();
  if (GameManager* manager = GameManager::instance.get()) currencyManager = manager->CurrencyManager();
  if (lockIcon) lockIcon->SetActive(targetMode);
  if (starIcon) starIcon->SetActive(!targetMode);
  if (firstGates && currencyManager) currencyManager->AddTargetModeGate(this);
  SubscribeHandlers();
  if (normalObjects) normalObjects->SetActive(true);
  if (explodeObjects) explodeObjects->SetActive(false);
  GatherRigidbodies();
  SetPriceText(targetMode || endMode ? Percent(engine(), 0) : std::to_string(price));
  if (Quillfern::Utilities::SaveSystem(engine()).GatePaid(saveName, PaidName())) OpenAsPaidBefore();
  StartRoutine(ShowHide());
}

// One explosion handler per mode flag set at start: a gate with two flags hears it twice.
void GateSystem::SubscribeHandlers() {
  Subscribe(EventManager::GateSystemEnter, &GateSystem::GateSystemEnter);
  if (endMode) {
    Subscribe(EventManager::StarsPresetnChanged, &GateSystem::StarPresentChanged);
    Subscribe(EventManager::ExplodeTarget, &GateSystem::Explode);
  }
  if (targetMode) {
    Subscribe(EventManager::CurrencyChanged, &GateSystem::ChangeCurrency);
    Subscribe(EventManager::ExplodeTarget, &GateSystem::Explode);
    if (currencyManager) currencyManager->AddTargetModeGate(this);
  }
  if (starMode) {
    Subscribe(EventManager::ItemCollected, &GateSystem::ItemCollected);
    Subscribe(EventManager::ExplodeTarget, &GateSystem::Explode);
  }
}

void GateSystem::GatherRigidbodies() {
  if (!explodeObjects) return;
  // Only children that carry a Rigidbody themselves are gathered; the other debris is shown but
  // gets no push.
  for (eng::Transform* child : explodeObjects->transform().children())
    if (auto* body = child->gameObject().GetComponent<eng::Rigidbody>()) rigidbodies.emplace_back(body);
}

Vec3 GateSystem::Center() const {
  Vec3 centre = tipPanel ? tipPanel->transform().position() : transform().position();
  // Only the gate's own height is dropped. ShowHide measures to the player's real position, so a
  // player 6 units away at height 8 is 10 away, which is not below a range of 10.
  centre.y = 0;
  return centre;
}

void GateSystem::SetPriceText(const std::string& text) {
  if (eng::TextLabel* label = priceText.get()) label->SetText(text);
}

void GateSystem::SetPrice(int newPrice) {
  // ItemCollected compares with this value at the next item, so lowering the price under the
  // present count announces nothing until another item comes in.
  price = newPrice;
  SetPriceText(std::to_string(price));
}

void GateSystem::ShowTipText() {
  eng::TextLabel* label = tipText.get();
  if (!label) return;
  if (endMode)
    label->SetText(Phrase(engine(), "gate.tip.end"));
  else if (targetMode)
    label->SetText(Phrase(engine(), "gate.tip.target"));
  else if (starMode)  // counts the bags picked up; the player keeps them
    label->SetText(Phrase(engine(), "gate.tip.star", {{"count", price}}));
  else
    label->SetText(Phrase(engine(), "gate.tip.way", {{"count", price}}));
}

// ---- events -------------------------------------------------------------------------------

void GateSystem::StarPresentChanged(float present) {
  const int percent = static_cast<int>(present * 100);
  SetPriceText(Percent(engine(), percent));
  if (percent >= 100 && !oneTimeEndGateOpened) {
    EventManager::OnReachLevelTarget(this);
    oneTimeEndGateOpened = true;
  }
}

void GateSystem::ChangeCurrency(GameplayMode, int) {
  if (currencyManager) SetPriceText(Percent(engine(), currencyManager->LevelPresent100()));
}

// Announced once, at the price: later items keep counting but announce nothing, or
// every pickup would fly the camera back to the gate.
void GateSystem::ItemCollected(CollectedMode) {
  if (!starMode) return;
  ++collectedTrahses;
  if (collectedTrahses < price || oneTimeStarGateOpened) return;
  oneTimeStarGateOpened = true;
  EventManager::OnReachLevelTarget(this);
}

// In a target gate's volume the HUD's tip tells what the gate wants; this tip would
// say it twice.
void GateSystem::GateSystemEnter(bool enter, GateSystem* gate) {
  if (gate != this || !targetMode) return;
  playerAtPanel = enter;
  if (enter && oneTimeShow && tipPanel) StartRoutine(Show(false));
}

// ---- opening ------------------------------------------------------------------------------

void GateSystem::Explode(GateSystem* gate) {
  if (gate != this || exploded) return;
  EventManager::OnShakeCamera(CameraShakeMode::Heavy);
  if (createMode) Quillfern::Utilities::SaveSystem(engine()).SaveGate(saveName);
  if (targetMode) {
    SetPriceText(Percent(engine(), 100));
    if (ArrowIcon) {
      ArrowIcon->transform().SetParent(nullptr, true);
      ArrowIcon->SetActive(true);
    }
  }
  exploded = true;
  StartRoutine(HideLable());
  if (normalObjects) normalObjects->SetActive(false);
  if (explodeObjects) explodeObjects->SetActive(true);
  for (auto& collider : colliders)
    if (collider) collider->SetEnabled(false);
  Scatter();
  if (effect) effect->Play();
}

// A target gate paid for opens as a reached one does: the HUD turns to the landmarks'
// stars, the hints and the guide move on.
void GateSystem::OpenPaid() {
  if (exploded) return;
  Quillfern::Utilities::SaveSystem(engine()).SavePaidGate(saveName, PaidName());
  if (targetMode) EventManager::OnExplodeGate(this);
  Explode(this);
}

// Its path in the level: gates may share a name under different parents.
std::string GateSystem::PaidName() const { return eng::ObjectPath(gameObject()); }

// Already open when the island starts: no explosion, no debris, no label.
void GateSystem::OpenAsPaidBefore() {
  exploded = true;
  if (targetMode) SetPriceText(Percent(engine(), 100));
  if (normalObjects) normalObjects->SetActive(false);
  if (explodeObjects) explodeObjects->SetActive(false);
  for (auto& collider : colliders)
    if (collider) collider->SetEnabled(false);
  if (lable) gameObject().scene().Destroy(&lable->gameObject());
  if (targetMode) StartRoutine(AnnounceOpenedBefore());
}

// A frame later, once the HUD, hints and guide have started and listen.
eng::Routine GateSystem::AnnounceOpenedBefore() {
  co_await eng::NextFrame();
  EventManager::ExplodeTarget.Raise(this);
}

// Throws each debris piece forward, each with its own strength.
void GateSystem::Scatter() {
  const Vec3 forward = transform().forward();
  for (auto& body : rigidbodies)
    if (body) body->AddForce(forward * static_cast<float>(random().Range(kMinPush, kMaxPush)));
}

// ---- routines -----------------------------------------------------------------------------

// Checks once a second whether the player is near enough to read the tip.
eng::Routine GateSystem::ShowHide() {
  if (!tipPanel) co_return;
  tipPanel->SetActive(false);
  co_await eng::WaitSeconds(random().Range(0.1f, 2.0f));
  while (true) {
    const bool near = player && glm::distance(Center(), player->position()) < tipShowRange;
    playerNear = near && !exploded;
    if (playerNear && !playerAtPanel) {
      if (!oneTimeShow) StartRoutine(Show(true));
      ShowTipText();
    } else if (oneTimeShow) {
      StartRoutine(Show(false));
    }
    co_await eng::WaitSeconds(1);
  }
}

eng::Routine GateSystem::Show(bool show) {
  // This is a plain function that hands back TipTween's routine, so the flag changes at the call
  // itself and the next check cannot start the same tween again.
  oneTimeShow = show;
  return TipTween(time(), tipPanel, tipCurve, tipSize, show);
}

// The label rises, spins and shrinks away over one second, then is removed.
eng::Routine GateSystem::HideLable() {
  eng::Transform* label = lable.get();
  if (!label) co_return;
  label->SetParent(nullptr, true);
  // The billboard is switched off for the flight, leaving the label's rotation to the spin below.
  if (auto* billboard = label->gameObject().GetComponent<BillboardSystem>()) billboard->SetEnabled(false);
  const Vec3 start = label->position();
  const Vec3 end = start + eng::vec3::Up * kLabelRise;
  float timer = 0;
  while (timer < 1) {
    timer += time().deltaTime;
    // The label may be destroyed during the wait for a frame. The raw pointer cannot show that, so
    // the reference is tested before each use.
    if (!lable) co_return;
    // Halfway, at timer 0.5, the label is 1.5 units up and at half scale; a frame of 0.02 seconds
    // turns it by 20 degrees.
    label->SetPosition(eng::Lerp(start, end, timer));
    label->Rotate(Vec3(0, time().deltaTime * kLabelSpin, 0));
    label->SetLocalScale(eng::Lerp(eng::vec3::One, eng::vec3::Zero, timer));
    co_await eng::NextFrame();
  }
  if (lable) gameObject().scene().Destroy(&label->gameObject());
}

std::string TraceName(const GateSystem* gate) { return gate ? gate->name() : std::string("null"); }

}  // namespace game
