/*
 * Picks the next spot to stand for a level with a build area, recomputed from the scene on every
 * call, with no plan kept between calls. NextBuildGoal fills a Build with the objects it finds,
 * weighs the bricks still needed against those in hand, at the machine and carried as trash, then
 * tries the steps in order. A step with no reachable target yields nothing, so control falls
 * through to a later one.
 */
#include "apps/autoplay/BuildGoals.h"

#include <limits>
#include <vector>

#include "apps/autoplay/Measures.h"
#include "engine/core/Scene.h"
#include "game/frame/CurrencyManager.h"
#include "game/player/Player.h"
#include "game/progression/CreateComplementary.h"
#include "game/progression/CreateManager.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/Station.h"
#include "game/stations/TrashSystem.h"

namespace tidy {

namespace {

using eng::Vec3;

constexpr float kZoneFront = 1.4f;  // zones are entered from the front; the art stands in the middle

// Lives for one NextBuildGoal call: it holds references to the caller's scene and predicate, and
// its null pointers mean the level lacks that object.
struct Build {
  eng::Scene& scene;
  Vec3 at;
  const ReachableFn& reachable;
  CreateSystem::CreateManager* area = nullptr;
  game::CurrencyManager* currency = nullptr;
  game::TrashSystem* carrier = nullptr;
  game::BrickMachine* machine = nullptr;
  game::Station* station = nullptr;

  // Straight-line nearest among the points no closed gate bars; an empty list, or one wholly out
  // of reach, gives nothing.
  std::optional<BuildGoal> Nearest(const std::vector<Vec3>& points) const {
    std::optional<BuildGoal> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (Vec3 p : points) {
      if (!reachable(at, p)) continue;
      if (const float d = FlatDistance(p, at); d < bestDistance) bestDistance = d, best = BuildGoal{p};
    }
    return best;
  }
  std::optional<BuildGoal> StandInZone() const {
    std::vector<Vec3> fronts;
    for (const auto& zone : area->Zones())
      if (zone && zone->CanCreate()) fronts.push_back(zone->transform().position() + Vec3(0, 0, -kZoneFront));
    return Nearest(fronts);
  }
  std::optional<BuildGoal> WaitAtMachine() const {
    if (!machine) return std::nullopt;
    return Nearest({machine->transform().position()});
  }
  // Sets the station as well as the point, so the caller can steer round the machine behind the
  // pad.
  std::optional<BuildGoal> Deliver() const {
    if (!station) return std::nullopt;
    auto goal = Nearest({station->transform().position()});
    if (goal) goal->station = station;
    return goal;
  }
  std::optional<BuildGoal> GatherTrash() const {
    std::vector<Vec3> tokens;
    for (eng::GameObject* o : scene.FindGameObjectsWithTag("Trash"))
      if (o->activeInHierarchy()) tokens.push_back(o->transform().position());
    return Nearest(tokens);
  }
};

}  // namespace

std::optional<BuildGoal> NextBuildGoal(eng::Scene& scene, Vec3 at, const ReachableFn& reachable) {
  Build b{scene, at, reachable};
  b.area = scene.FindObjectOfType<CreateSystem::CreateManager>();
  b.currency = scene.FindObjectOfType<game::CurrencyManager>();
  auto* player = scene.FindObjectOfType<PlayerSystem::Player>();
  if (!b.area || !b.currency || !player) return std::nullopt;
  b.carrier = player->GetComponent<game::TrashSystem>();
  b.machine = scene.FindObjectOfType<game::BrickMachine>();
  for (game::Station* s : scene.FindObjectsOfType<game::Station>())
    if (s->StationMode() == game::StationMode::TrashToBrick) b.station = s;

  int missing = 0;  // bricks the zones still need
  for (const auto& zone : b.area->Zones())
    if (zone && zone->CanCreate()) missing += zone->Need() - zone->Collected();
  // Also true when no zone can be built at the moment, since only those were summed.
  if (missing <= 0) {
    // Built: wait where the show plays for the end gate to open.
    for (game::GateSystem* gate : scene.FindObjectsOfType<game::GateSystem>())
      if (gate->EndMode() && !gate->Exploded()) return BuildGoal{at};
    return std::nullopt;
  }
  const int bricks = b.currency->Bricks();
  const int atMachine = b.machine ? b.machine->BricksCount() + b.machine->TrashesWaiting() : 0;
  const int carried = b.carrier ? b.carrier->Carried() : 0;
  // Counts a piece of trash as one brick. With 10 missing, 4 in hand, 3 at the machine and 3
  // carried, this holds: the bot delivers the 3, waits at the machine, and goes to the zones once
  // it is empty or 10 are in hand.
  const bool enough = bricks + atMachine + carried >= missing;

  // Spend the bricks in hand, unless the machine has more for the same trip.
  if (bricks > 0 && (atMachine == 0 || bricks >= missing))
    if (auto goal = b.StandInZone()) return goal;
  // With trash still on the back, waiting is put off so that the load is delivered or topped up
  // first.
  if (atMachine > 0 && carried == 0)
    if (auto goal = b.WaitAtMachine()) return goal;
  if (carried > 0 && enough)
    if (auto goal = b.Deliver()) return goal;
  if (!enough)
    if (auto goal = b.GatherTrash()) return goal;
  // Nothing left to gather here: make the most of what there is.
  if (carried > 0)
    if (auto goal = b.Deliver()) return goal;
  if (atMachine > 0)
    if (auto goal = b.WaitAtMachine()) return goal;
  if (bricks > 0) return b.StandInZone();
  return std::nullopt;
}

// False before the show starts and again once the celebration begins, which frees the bot to move
// on.
bool CompletionShowPlaying(eng::Scene& scene) {
  auto* show = scene.FindObjectOfType<CreateSystem::CreateComplementary>();
  return show && show->Started() && !show->Celebrating();
}

}  // namespace tidy
