/*
 * Chooses the bot's next errand among the level's machines and marks the pieces that belong to
 * them. Buying a station comes first: Next heads for the cheapest reachable pad once the gold
 * covers it, and otherwise hands over to AtIdleMachine. That one holds back the same pad's price
 * before it calls an upgrade affordable, so upgrades do not eat the savings. A visit spans many
 * calls, with its progress kept in the Planner's fields, so the same Planner must be asked each
 * time.
 */
#include "apps/autoplay/MachineGoals.h"

#include <algorithm>

#include "apps/autoplay/Measures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/LockStation.h"
#include "game/stations/RobotDock.h"
#include "game/stations/Station.h"
#include "game/stations/Vacume.h"

namespace tidy::machines {

namespace {

using eng::Vec3;

constexpr float kArrived = 0.9f;
constexpr float kWorthAVisit = 0.5f;  // share of the idle machine's capacity worth walking for
// PriceOf gives the largest int for an upgrade that cannot be bought, so a factor above 1 would
// overflow the product.
constexpr int kSpareFactor = 1;       // machine upgrades while the gold covers the price beyond what pads need
constexpr double kStalled = 3;        // seconds at the machine without a piece handed over
constexpr double kStepOut = 1.5;      // seconds spent away before going back in

// Pads of stations not bought yet, the cheapest first.
std::vector<game::LockStation*> PadsForSale(eng::Scene& scene, const std::function<bool(Vec3)>& reachable) {
  std::vector<game::LockStation*> pads;
  for (game::LockStation* pad : scene.FindObjectsOfType<game::LockStation>()) {
    const game::Station* station = pad->mainStation.get();
    if (!station || station->gameObject().activeInHierarchy()) continue;
    if (!reachable(pad->transform().position())) continue;
    pads.push_back(pad);
  }
  // The comparison can dereference mainStation because the loop above dropped pads without a
  // station.
  std::sort(pads.begin(), pads.end(), [](const game::LockStation* a, const game::LockStation* b) {
    return a->mainStation->UnlockPrice() < b->mainStation->UnlockPrice();
  });
  return pads;
}

const Quillfern::Utilities::GameSettings* Settings() {
  // Null while there is no GameManager; PriceOf then reports a price no gold covers.
  const auto* manager = Quillfern::Managers::GameManager::instance.get();
  return manager ? manager->GameSettings() : nullptr;
}

}  // namespace

bool Reserved::Has(const game::Spawner& spawner, const game::Piece& piece) const {
  // A fed spawner reserves its pieces wherever they lie; position matters only for the others.
  if (std::find(fed.begin(), fed.end(), &spawner) != fed.end()) return true;
  const Vec3 p = piece.transform().position();
  // The start must be the lower corner in both x and z, and a piece exactly on an edge is not
  // reserved.
  for (const auto& [start, end] : rectangles)
    if (p.x > start.x && p.x < end.x && p.z > start.z && p.z < end.z) return true;
  return false;
}

// The result is a snapshot: corners are copied as positions and spawners kept as plain pointers,
// so it must not outlive the scene's spawners.
Reserved ReservedForMachines(eng::Scene& scene) {
  Reserved reserved;
  for (const game::RobotDock* dock : scene.FindObjectsOfType<game::RobotDock>(true))
    if (const game::Station* s = dock->station.get(); s && s->StartPoint() && s->EndPoint())
      reserved.rectangles.emplace_back(s->StartPoint()->position(), s->EndPoint()->position());
  for (const game::Vacume* machine : scene.FindObjectsOfType<game::Vacume>())
    if (machine->spawner) reserved.fed.push_back(machine->spawner.get());
  return reserved;
}

int PadReserve(eng::Scene& scene, const std::function<bool(Vec3)>& reachable) {
  const std::vector<game::LockStation*> pads = PadsForSale(scene, reachable);
  return pads.empty() ? 0 : pads.front()->mainStation->UnlockPrice();
}

bool Planner::Next(eng::Engine& engine, eng::Scene& scene, const game::CurrencyManager& currency, Vec3 at,
                   const std::function<bool(Vec3)>& reachable, Errand& errand) {
  const std::vector<game::LockStation*> pads = PadsForSale(scene, reachable);
  if (!pads.empty() && currency.Golds() >= pads.front()->mainStation->UnlockPrice()) {
    errand = {};
    errand.point = pads.front()->transform().position();
    errand.panel = "Hud/Safe/Dock/Unlock";
    errand.press = "UnlockButton";
    return true;
  }
  return AtIdleMachine(engine, scene, currency, at, reachable, errand);
}

// Walks to the idle machine when it holds a good handful or an upgrade for it is
// affordable, stays while it hands over, and buys what it lacks: capacity when it stood
// full, speed when it did not.
bool Planner::AtIdleMachine(eng::Engine& engine, eng::Scene& scene, const game::CurrencyManager& currency, Vec3 at,
                            const std::function<bool(Vec3)>& reachable, Errand& errand) {
  for (game::Station* station : scene.FindObjectsOfType<game::Station>()) {
    const game::IdleMachine* machine = station->IdleMachine();
    if (station->StationMode() != game::StationMode::Idle || !machine) continue;
    const Vec3 pad = station->transform().position();
    if (!reachable(pad)) continue;
    const double now = engine.time().time;
    if (now < retryAt_) continue;
    const bool visiting = machine_ == machine;
    const bool there = FlatDistance(at, pad) <= kArrived;
    // A new visit must not inherit the arrival of the last one, or stoodFull_ would not be sampled
    // again.
    if (!visiting) arrived_ = false;
    // Walking or any change of stock restarts the clock, so only standing by an unchanged stock
    // counts. With 12 pieces unchanged since 10 s, the bot gives up at 13.1 s and ignores the
    // machine until 14.6 s. An empty machine never counts as stalled.
    if (!there || machine->Stock() != lastStock_) {
      lastStock_ = machine->Stock();
      stockSince_ = now;
    } else if (lastStock_ > 0 && now - stockSince_ > kStalled) {
      machine_ = nullptr;
      retryAt_ = now + kStepOut;
      lastStock_ = -1;
      continue;
    }
    const bool full = machine->Stock() >= machine->MachineCapacity();
    // Fullness is sampled once, on arrival, because the hand-over drains the stock; otherwise the
    // choice would flip from capacity to speed as soon as a piece left.
    if (there && !arrived_) {
      arrived_ = true;
      stoodFull_ = full;
    }
    const bool wantsCapacity = full || (visiting && stoodFull_);
    const game::ParameterMode mode =
        wantsCapacity ? game::ParameterMode::MachineCapacity : game::ParameterMode::MachineSpeed;
    // With 500 gold, a pad at 300 and an upgrade at 200, exactly 200 is left and the upgrade is
    // bought; with 499 it is not.
    const bool affordable =
        currency.Golds() - PadReserve(scene, reachable) >= kSpareFactor * PriceOf(engine, Settings(), mode);
    // A capacity of 10 needs 5 pieces. The floor of 1 keeps an empty machine from counting when
    // the capacity is tiny.
    const bool handful =
        machine->Stock() >= std::max(1.0f, kWorthAVisit * static_cast<float>(machine->MachineCapacity()));
    // The thresholds only start a visit; one under way goes on below them until the stock is gone.
    if (!visiting && !handful && !affordable) continue;
    machine_ = machine;
    errand = {};
    errand.point = pad;
    errand.station = station;
    if (there && Shown(scene, "Hud/Safe/Dock/Idle")) {
      if (affordable) {
        errand.panel = "Hud/Safe/Dock/Idle";
        errand.press = wantsCapacity ? "MachineCapacity" : "MachineSpeed";
        return true;
      }
      if (machine->Stock() == 0) {  // all handed over: the visit ends
        machine_ = nullptr;
        return false;
      }
    }
    // Until the panel shows, or while pieces are still coming, the errand is simply to stand at
    // the pad.
    return true;
  }
  machine_ = nullptr;
  return false;
}

}  // namespace tidy::machines
