/*
 * Turns gameplay events into shows and hides of the tutorial hints. Start gathers the valid hints,
 * shows those due at level start and only then subscribes the handlers, which walk the list and,
 * except on the boat, compare each hint's start or end mode with the event. Update polls for the
 * rest: gates that need the banners out of the way, gold that first covers an upgrade, and a
 * purchase. Handlers can repeat Show and Hide freely, since each hint remembers that it was shown
 * or hidden.
 */
#include "game/guidance/TutorialManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollow.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/LoadingManager.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/guidance/Tutorial.h"
#include "game/progression/GateSystem.h"
#include "game/stations/Station.h"

namespace TutorialSystem {

using game::StationMode;
using Quillfern::Managers::EventManager;

void TutorialManager::Fields(eng::FieldList<TutorialManager>& f) { TIDY_FIELD(f, tutorials); }

void TutorialManager::Start() {
  // Must come before the random-level check: gathering deactivates the hint objects, so emptying
  // the list afterwards leaves them hidden and out of reach of every handler.
  GatherHints();
  // A level drawn at random has been played before: its first-time hints stay hidden.
  if (Quillfern::Managers::LoadingManager::PlayingRandomLevels(engine())) tutorials.clear();
  ForEachHint([](Tutorial& hint) {
    if (hint.StartMode() == StartMode::StartLevel) hint.Show();
  });
  const bool toUpgrade = HavetoUpgrade();
  ForEachHint([toUpgrade](Tutorial& hint) {
    if (hint.StartMode() == StartMode::ToUnlockUpgrade && toUpgrade) hint.Show();
  });
  // Without a RectTransform on this object StepAsideForGates returns at once, so the gates and the
  // rig found below serve banners only.
  onScreen = GetComponent<eng::RectTransform>() != nullptr;
  for (auto* gate : gameObject().scene().FindObjectsOfType<game::GateSystem>()) gates.emplace_back(gate);
  rig = gameObject().scene().FindObjectOfType<game::CameraFollow>();
  SubscribeHandlers();
}

// A banner steps aside while the player walks up to a closed gate, whose tip then says
// what to do, and while the camera shows a gate: it would sit right over it.
void TutorialManager::StepAsideForGates() {
  if (!onScreen) return;
  bool wanted = rig && rig->ShowingTargetGate();
  for (auto& gate : gates) wanted = wanted || (gate && gate->PlayerNear());
  // The hints are touched only when the answer changes; aside holds the last answer, so frames
  // spent standing near a gate cost no further calls.
  if (wanted == aside) return;
  aside = wanted;
  ForEachHint([wanted](Tutorial& hint) { hint.StepAside(wanted); });
}

void TutorialManager::GatherHints() {
  tutorials.clear();
  for (eng::Transform* child : transform().children()) {
    auto* hint = child->gameObject().GetComponent<Tutorial>();
    if (!hint) continue;
    // Deactivated before the modes are checked, so a hint left out of the list for a bad value is
    // hidden too.
    child->gameObject().SetActive(false);
    if (!IsKnown(hint->StartMode()) || !IsKnown(hint->EndMode())) {
      // If both modes are unknown, the warning names startMode only.
      const bool badStart = !IsKnown(hint->StartMode());
      const int value = badStart ? static_cast<int>(hint->StartMode()) : static_cast<int>(hint->EndMode());
      hint->WarnData(badStart ? "startMode" : "endMode",
                     "has no condition " + std::to_string(value) + "; the hint stays hidden");
      continue;
    }
    tutorials.emplace_back(hint);
  }
}

bool TutorialManager::HavetoUpgrade() const { return Quillfern::Utilities::SaveSystem(engine()).HavetoUpgrade(); }

void TutorialManager::SubscribeHandlers() {
  Subscribe(EventManager::PickTool, &TutorialManager::PickTool);
  Subscribe(EventManager::CountainerFull, &TutorialManager::CountainerFull);
  Subscribe(EventManager::OnStation, &TutorialManager::OnStation);
  Subscribe(EventManager::CurrencyChanged, &TutorialManager::CurrencyChanged);
  Subscribe(EventManager::ExplodeTarget, &TutorialManager::ExplodeTarget);
  Subscribe(EventManager::OnBoat, &TutorialManager::OnBoat);
  Subscribe(EventManager::OnUnockStation, &TutorialManager::OnUnlockStation);
  Subscribe(EventManager::ItemCollected, &TutorialManager::ItemCollected);
}

template <class F>
void TutorialManager::ForEachHint(F&& f) {
  // A reference that has become null is skipped, so the list needs no cleaning up when a hint goes
  // away.
  for (auto& hint : tutorials)
    if (hint) f(*hint);
}

// ---- events -------------------------------------------------------------------------------

void TutorialManager::PickTool(game::ToolKind kind, eng::GameObject*, bool) {
  const bool sweeper = kind == game::ToolKind::Sweeper;
  ForEachHint([sweeper](Tutorial& hint) {
    // The end tests run before the start test. A hint that both starts and ends with PickingTool
    // is therefore marked hidden first, and its Show is ignored. The picked flag is not looked at,
    // so an event with picked false counts as well.
    if (hint.EndMode() == EndMode::PickingTool) hint.Hide();
    if (sweeper && hint.EndMode() == EndMode::PickingSweeper) hint.Hide();
    if (hint.StartMode() == StartMode::PickingTool) hint.Show();
  });
}

// "Tank full" is for a full tank only: an emptied one must not bring it up.
void TutorialManager::CountainerFull(bool full) {
  ForEachHint([full](Tutorial& hint) {
    if (full && hint.StartMode() == StartMode::CountainerFull) hint.Show();
    if (!full && hint.EndMode() == EndMode::CountainerEmptied) hint.Hide();
  });
}

// "Spend your gold" waits until the gold buys something at the station: sent there
// with 2 gold for a 25-gold upgrade, a player learns only that the hint was wrong.
void TutorialManager::ShowSpendHintOnceAffordable() {
  bool waiting = false;
  ForEachHint([&waiting](Tutorial& hint) {
    // Once every FirstSale hint has been shown or hidden, this per-frame check ends here without
    // asking the save or the settings.
    waiting |= hint.StartMode() == StartMode::FirstSale && !hint.showed && !hint.hided;
  });
  if (!waiting || !HavetoUpgrade()) return;
  auto* manager = Quillfern::Managers::GameManager::instance.get();
  if (!manager || !manager->gameSettings || !manager->CurrencyManager()) return;
  const int cheapest = manager->gameSettings->CheapestPlayerUpgrade(Quillfern::Utilities::SaveSystem(engine()));
  // A negative price must be refused first: no gold count of zero or more is below it, so the hint
  // would show at once. With a cheapest upgrade of 25, 24 gold keeps the hint waiting and 25 shows
  // it.
  if (cheapest < 0 || manager->CurrencyManager()->Golds() < cheapest) return;
  ForEachHint([](Tutorial& hint) {
    if (hint.StartMode() == StartMode::FirstSale) hint.Show();
  });
}

void TutorialManager::OnStation(eng::Vec3, bool enter, game::Station* station) {
  if (!station) return;
  const StationMode mode = station->StationMode();
  const bool toUpgrade = HavetoUpgrade();
  if (mode == StationMode::Upgrade)
    ForEachHint([enter, toUpgrade](Tutorial& hint) {
      // True when the player walks out and the save no longer asks for an upgrade. Hints about
      // buying are ended before the Upgraded ones start, so the two do not overlap.
      const bool leftUpgraded = !enter && !toUpgrade;
      if (leftUpgraded && hint.EndMode() == EndMode::BoughtUpgrade) hint.Hide();
      if (leftUpgraded && hint.StartMode() == StartMode::Upgraded) hint.Show();
      if (hint.EndMode() != EndMode::UnlockUpgrade) return;
      if (toUpgrade && !enter) hint.Show();
      if (enter) hint.Hide();
    });
  if (mode == StationMode::Collecter)
    ForEachHint([](Tutorial& hint) {
      if (hint.EndMode() == EndMode::ReachToSellStation) hint.Hide();
    });
}

// Neither the currency nor the amount is looked at, so spending ends an OnCollect hint just as
// earning does.
void TutorialManager::CurrencyChanged(game::GameplayMode, int) {
  ForEachHint([](Tutorial& hint) {
    if (hint.EndMode() == EndMode::OnCollect) hint.Hide();
  });
}

void TutorialManager::ExplodeTarget(game::GateSystem*) {
  ForEachHint([](Tutorial& hint) {
    if (hint.EndMode() == EndMode::GateOpened) hint.Hide();
    if (hint.StartMode() == StartMode::Explode) hint.Show();
  });
}

// On the boat the level is over, and so is every lesson: nothing stays up over the
// success panel.
void TutorialManager::OnBoat(PlayerSystem::BoatSystem*) {
  // Hide also marks hints that were never shown, so a later start event cannot bring them up over
  // the panel.
  ForEachHint([](Tutorial& hint) { hint.Hide(); });
}

// A hint about buying goes with the purchase, not when the player walks off.
void TutorialManager::Update() {
  StepAsideForGates();
  ShowSpendHintOnceAffordable();
  bool waiting = false;
  // Visible() also counts a hint that is standing aside for a gate, so a purchase made meanwhile
  // still ends it. The save is asked only while such a hint is up.
  ForEachHint([&waiting](Tutorial& hint) { waiting |= hint.Visible() && hint.EndMode() == EndMode::BoughtUpgrade; });
  if (!waiting || HavetoUpgrade()) return;
  ForEachHint([](Tutorial& hint) {
    if (hint.EndMode() == EndMode::BoughtUpgrade) hint.Hide();
  });
}

void TutorialManager::OnUnlockStation(StationMode mode, game::Station*, bool enter) {
  if (!enter) return;
  // For other station modes ended becomes -1, which matches no hint, because GatherHints keeps
  // only those whose end mode is known.
  const EndMode ended = mode == StationMode::Idle      ? EndMode::UnlockIdle
                        : mode == StationMode::Upgrade ? EndMode::UnlockUpgrade
                                                       : EndMode{-1};
  ForEachHint([ended](Tutorial& hint) {
    if (hint.EndMode() == ended) hint.Hide();
  });
}

void TutorialManager::ItemCollected(game::CollectedMode mode) {
  if (mode != game::CollectedMode::Trash) return;
  ForEachHint([](Tutorial& hint) {
    if (hint.EndMode() == EndMode::CleanATrash) hint.Hide();
  });
}

}  // namespace TutorialSystem
