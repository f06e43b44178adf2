/*
 * Leads the player to the next useful thing with an arrow, a marker and a dot. Start launches
 * StartGuide, which collects the scene's partners and subscribes the event handlers; until then
 * Update does nothing. The handlers mainly set flags and request states, and Update turns these
 * into one goal per frame. Requests pass through ChangeState and land after a delay, while an
 * opened way to the boat takes effect at once. Whatever goal wins, LookAtTarget moves the three
 * parts.
 */
#include "game/guidance/ArrowGuideLine.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/BoatSystem.h"
#include "game/player/CollectingZone.h"
#include "game/player/Player.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/LockStation.h"
#include "game/stations/Station.h"

namespace TutorialSystem {

using eng::Vec3;
using game::StationMode;
using Quillfern::Managers::EventManager;

// Any brick carried builds, any brick waiting is worth fetching, any trash carried makes
// bricks, unless a gate still counts the trash lying about.
BuildGoal BuildPhaseGoal(int bricks, int waitingBricks, int trashes, bool gateWantsTrash) {
  // The order of the tests is the priority. Carrying 2 bricks with 5 waiting still gives Zone;
  // with no bricks anywhere and 3 trashes carried the answer is BringTrashes, or NearestTrash
  // while a gate wants the trash.
  if (bricks > 0) return BuildGoal::Zone;
  if (waitingBricks > 0) return BuildGoal::CollectBricks;
  if (trashes > 0 && !gateWantsTrash) return BuildGoal::BringTrashes;
  return BuildGoal::NearestTrash;
}

void ArrowGuideLine::Fields(eng::FieldList<ArrowGuideLine>& f) {
  TIDY_FIELD(f, arrow);
  TIDY_FIELD(f, marker);
  TIDY_FIELD(f, dot);
  TIDY_FIELD(f, height);
  TIDY_FIELD(f, radius);
  TIDY_FIELD(f, dotradius);
  TIDY_FIELD(f, decorateMode);
  // StartGuide overwrites state and level, so values set through these fields before it runs do
  // not last.
  TIDY_FIELD(f, state);
  TIDY_FIELD(f, targetState);
  TIDY_FIELD(f, level);
  TIDY_FIELD(f, exploded);
  TIDY_FIELD(f, countainerIsFull);
  TIDY_FIELD(f, success);
  TIDY_FIELD(f, gameOver);
}

bool ArrowGuideLine::HasParts() const { return arrow && marker && dot; }

void ArrowGuideLine::Start() {
  // The pointing code uses the three parts without checking them, so the guide must not start with
  // one unset. started then stays false and Update returns at once.
  if (!HasParts()) {
    const char* missing = !arrow ? "arrow" : !marker ? "marker" : "dot";
    WarnData(missing, "is not set; the guide stays off");
    return;
  }
  StartRoutine(StartGuide());
}

void ArrowGuideLine::SubscribeHandlers() {
  Subscribe(EventManager::CountainerFull, &ArrowGuideLine::CountainerFull);
  Subscribe(EventManager::Success, &ArrowGuideLine::Success);
  Subscribe(EventManager::OnBoat, &ArrowGuideLine::OnBoat);
  Subscribe(EventManager::ReachedToTargetLevel, &ArrowGuideLine::ReachedToTargetLevel);
  // A gate paid for opens unannounced; one announced before changes nothing more.
  Subscribe(EventManager::ExplodeTarget, &ArrowGuideLine::ReachedToTargetLevel);
  Subscribe(EventManager::PickTool, &ArrowGuideLine::PickTool);
}

eng::Routine ArrowGuideLine::StartGuide() {
  marker->SetActive(false);
  dot->SetActive(false);
  eng::Scene& scene = gameObject().scene();
  zones.clear();
  for (auto* zone : scene.FindObjectsOfType<CreateSystem::CreateZone>()) zones.emplace_back(zone);
  level = engine().activeSceneIndex();
  state = State::Intro;
  arrow->SetActive(false);
  FindPartners();
  // Without a parent the parts are not dragged along by its motion, so each frame's smoothing
  // starts from where the last one left them.
  for (eng::GameObject* part : {arrow.get(), marker.get(), dot.get()}) part->transform().SetParent(nullptr, true);
  started = true;
  SubscribeHandlers();
  // Update can already run during these two waits. Until they end, trahses has not been filled and
  // no trash can be the goal.
  co_await eng::EndOfFrame();
  co_await eng::EndOfFrame();
  trahses.clear();
  // The list is taken once; trash picked up later is filtered out by NearestTrash because its
  // object is inactive, not by removal from the list.
  for (eng::GameObject* trash : scene.FindGameObjectsWithTag("Trash")) trahses.emplace_back(trash);
}

void ArrowGuideLine::FindPartners() {
  eng::Scene& scene = gameObject().scene();
  player = GetComponent<PlayerSystem::Player>();
  boatSystem = scene.FindObjectOfType<PlayerSystem::BoatSystem>();
  // Positions are copied here, so a station that moves later is not followed. If several stations
  // share a mode, the last one found wins.
  for (auto* station : scene.FindObjectsOfType<game::Station>()) {
    if (station->StationMode() == StationMode::Collecter && station->AiPos())
      stationPosition = station->AiPos()->position();
    if (station->StationMode() == StationMode::TrashToBrick) {
      if (station->AiPos()) brickStationUnload = station->AiPos()->position();
      brickStationRecieve = station->RecievePos();
    }
  }
  brickMachine = scene.FindObjectOfType<game::BrickMachine>();
  pads.clear();
  for (auto* pad : scene.FindObjectsOfType<game::LockStation>()) pads.emplace_back(pad);
  machines.clear();
  for (auto* machine : scene.FindObjectsOfType<game::IdleMachine>(true)) machines.emplace_back(machine);
  gates.clear();
  for (auto* gate : scene.FindObjectsOfType<game::GateSystem>()) gates.emplace_back(gate);
  beds.clear();
  for (auto* zone : scene.FindObjectsOfType<PlayerSystem::CollectingZone>())
    if (zone->mode == game::GameplayMode::Plant) beds.emplace_back(zone);
  spawners.clear();
  for (auto* spawner : scene.FindObjectsOfType<game::Spawner>()) spawners.emplace_back(spawner);
  // Without a manager currencyManager stays as it was, and the code that reads it takes an unset
  // one as zero bricks, trashes and gold.
  if (auto* manager = Quillfern::Managers::GameManager::instance.get()) currencyManager = manager->CurrencyManager();
}

// ---- events -------------------------------------------------------------------------------

void ArrowGuideLine::CountainerFull(bool full) { countainerIsFull = full; }

// Nothing is shown yet: FollowState reads the flag and asks for the boat from there.
void ArrowGuideLine::Success() { success = true; }

void ArrowGuideLine::OnBoat(PlayerSystem::BoatSystem*) {
  // Update goes on running after this. SetPartShown refuses to show anything once gameOver is set,
  // which keeps the parts hidden.
  gameOver = true;
  for (eng::GameObject* part : {arrow.get(), marker.get(), dot.get()})
    if (part) part->SetActive(false);
}

// A first gate opens the way to the boat only where no end gate still bars it; in a
// level with landmarks to build it starts the build phase like any target gate.
void ArrowGuideLine::ReachedToTargetLevel(game::GateSystem* gate) {
  if (!gate) return;
  const bool opensTheWay = gate->EndMode() || (gate->FirstGates() && !EndGateClosed());
  if (!opensTheWay) {
    if (gate->TargetMode()) decorateMode = true;
    return;
  }
  // exploded is tested first in Update, so the arrow stays on the boat even if a request that was
  // already waiting overwrites state.
  exploded = true;
  state = State::ShowBoat;
  targetState = State::ShowBoat;
}

// A picked tool is what moves the guide out of Intro, where FollowState shows nothing.
void ArrowGuideLine::PickTool(game::ToolKind, eng::GameObject*, bool) { ChangeState(State::ShowGround, kToolDelay); }

// ---- states -------------------------------------------------------------------------------

void ArrowGuideLine::ChangeState(State target, float delay) {
  // state is what is shown now, targetState the latest request. FollowState repeats its request
  // every frame while the delay runs, and the second test stops each repeat from starting another
  // routine. ShowBoat is final: no new request is taken after it.
  if (state == State::ShowBoat || target == targetState) return;
  targetState = target;
  StartRoutine(ChangeStateAfter(target, delay));
}

// A request already waiting when the state turns to the boat still lands.
eng::Routine ArrowGuideLine::ChangeStateAfter(State target, float delay) {
  co_await eng::WaitSeconds(delay);
  state = target;
}

void ArrowGuideLine::Update() {
  if (!started) return;
  UpdateCallingMachines();  // every frame, so an emptying is seen whatever is shown
  // Cleared each frame and set again by the branch that points, so a frame that points at nothing
  // reports None.
  goal = Goal::None;
  if (exploded) return Point(Goal::Boat, BoatPosition());
  if (level == 1) {
    // The first island's hints teach the loop, but not where its last pieces lie.
    if (state == State::ShowBoat)
      Point(Goal::Boat, BoatPosition());
    else if (state != State::Intro && !decorateMode)
      FollowLastPieces();
    return;
  }
  if (decorateMode)
    FollowBuildPhase();
  else
    FollowState();
}

void ArrowGuideLine::Point(Goal aim, Vec3 target) {
  goal = aim;
  LookAtTarget(target, kCloseRange);
}

void ArrowGuideLine::FollowBuildPhase() {
  // A missing partner counts as 0, so with neither present the goal falls through to the nearest
  // trash.
  const int bricks = currencyManager ? currencyManager->Bricks() : 0;
  const int trashes = currencyManager ? currencyManager->Trashes() : 0;
  const int waiting = brickMachine ? brickMachine->BricksCount() : 0;
  switch (BuildPhaseGoal(bricks, waiting, trashes, StarGateWantsTrash())) {
    case BuildGoal::Zone:
      FindDecorative();
      break;
    case BuildGoal::CollectBricks:
      Point(Goal::BrickPickup, brickStationRecieve);
      break;
    case BuildGoal::BringTrashes:
      Point(Goal::BrickDrop, brickStationUnload);
      break;
    case BuildGoal::NearestTrash:
      FindTrashes();
      break;
  }
}

void ArrowGuideLine::FollowState() {
  switch (state) {
    case State::ShowBoat:
      Point(Goal::Boat, BoatPosition());
      break;
    case State::ShowGround:
      // The request lands only after its delay; until then the code below keeps pointing at litter
      // if there is any.
      if (countainerIsFull) ChangeState(State::ShowStation, kRequestDelay);
      if (FollowLastPieces()) break;
      // With the island's litter all picked up, what the tank holds goes to the bin
      // before any side errand (a machine's stock does not tidy the island).
      if (FindGround() && !countainerIsFull && FollowSideGoal()) break;
      // With no litter found, the next stop is the boat once Success has fired and the station
      // before that.
      if (FindGround())
        Point(Goal::Litter, ground);
      else
        ChangeState(success ? State::ShowBoat : State::ShowStation, kRequestDelay);
      break;
    case State::ShowStation:
      // The guide comes here on a full container or when litter runs out, but goes back only on an
      // empty one. A half-emptied container therefore does not swing the arrow away from the
      // station.
      if (player && player->Reference().CountainerEmpty()) ChangeState(State::ShowGround, kRequestDelay);
      Point(Goal::Station, stationPosition);
      if (success) ChangeState(State::ShowBoat, kRequestDelay);
      break;
    case State::Intro:
      break;
  }
}

// ---- the island's own steps ------------------------------------------------------------

// Hunting the last few pieces with no pointer is the worst of an island: they are
// shown on every island, the first included, whatever the container holds but full.
bool ArrowGuideLine::FollowLastPieces() {
  if (countainerIsFull) return false;
  int listed = 0;
  for (auto& spawner : spawners) {
    if (!spawner || spawner->Optional()) continue;
    // A spawner still creating has a short list, which would pass for the last few pieces.
    if (spawner->Creating()) return false;
    listed += static_cast<int>(spawner->Pieces().size());
  }
  // The largest total seen so far stands for the island's full amount, since the lists shrink as
  // pieces are taken.
  piecesLaid = std::max(piecesLaid, listed);
  // The larger of a fixed count and a share of the total, cut to a whole number, so big islands
  // start the hint earlier.
  const int few = std::max(kLastPieces, static_cast<int>(static_cast<float>(piecesLaid) * kLastShare));
  // Taken pieces may linger in the lists (a swept stain fades): count only those left.
  if (listed == 0 || listed > 2 * few) return false;
  int left = 0;
  for (auto& spawner : spawners)
    if (spawner && !spawner->Optional())
      for (const game::Piece* piece : spawner->Pieces()) left += piece && piece->CanCollect() ? 1 : 0;
  // FindGround comes last because it also fills ground, which the next line points at.
  if (left == 0 || left > few || !FindGround()) return false;
  Point(Goal::Litter, ground);
  return true;
}

// Before the litter: what the island teaches, once it is the thing to do.
bool ArrowGuideLine::FollowSideGoal() { return ToGarden() || ToLockPad() || ToIdleMachine() || ToWayGate(); }

// Seeds from the machine in the container, and a bed with spots left.
bool ArrowGuideLine::ToGarden() {
  if (beds.empty() || !player) return false;
  const auto& carried = player->Pieces();
  // One optional piece among those carried is enough; null entries are passed over.
  if (std::none_of(carried.begin(), carried.end(), [](const auto& p) { return p && p->Optional(); })) return false;
  for (auto& spawner : spawners) {
    // Optional spawners are searched here, unlike in the litter searches.
    if (!spawner) continue;
    for (const game::Piece* spot : spawner->Pieces()) {
      if (!spot || spot->Mode() != game::GameplayMode::Plant || !spot->CanCollect()) continue;
      // The free spot only shows that there is something to plant. The arrow goes to the nearest
      // enabled bed, measured from the player, not to the spot itself.
      auto* bed = Nearest(beds, [](const PlayerSystem::CollectingZone& zone) { return zone.isActiveAndEnabled(); });
      if (!bed) return false;
      Point(Goal::GardenBed, bed->transform().position());
      return true;
    }
  }
  return false;
}

// A station for sale whose price the gold covers.
bool ArrowGuideLine::ToLockPad() {
  const int gold = currencyManager ? currencyManager->Golds() : 0;
  auto* pad = Nearest(pads, [gold](const game::LockStation& p) {
    const game::Station* station = p.mainStation.get();
    // A station counts as for sale while its own object is inactive and its pad is active. Gold
    // equal to the price is enough: 50 gold covers a price of 50.
    return p.gameObject().activeInHierarchy() && station && !station->gameObject().activeInHierarchy() &&
           station->UnlockPrice() <= gold;
  });
  if (!pad) return false;
  Point(Goal::LockPad, pad->transform().position());
  return true;
}

// A bought machine that is full, or holds plenty, until the player has emptied it.
bool ArrowGuideLine::ToIdleMachine() {
  // UpdateCallingMachines has already dropped unusable machines this frame, so every entry left
  // qualifies.
  auto* machine = Nearest(calling, [](const game::IdleMachine&) { return true; });
  if (!machine) return false;
  Point(Goal::IdleMachine, machine->transform().position());
  return true;
}

void ArrowGuideLine::UpdateCallingMachines() {
  // A machine joins at callsAt but leaves only at a stock of 0 or when inactive or gone. With one
  // threshold for both, the arrow would let go as soon as the first items were taken.
  std::erase_if(calling, [](const eng::Ref<game::IdleMachine>& m) {
    return !m || !m->gameObject().activeInHierarchy() || m->Stock() == 0;
  });
  for (auto& machine : machines) {
    if (!machine || !machine->gameObject().activeInHierarchy()) continue;
    // A machine too small to reach kMachineCalls calls when full: a capacity of 3 under a limit of
    // 10 calls at 3. The floor of 1 keeps a capacity of 0 from making an empty machine call.
    const int callsAt = std::min(kMachineCalls, std::max(machine->MachineCapacity(), 1));
    const bool already = std::any_of(calling.begin(), calling.end(), [&](const auto& m) { return m == machine; });
    if (!already && machine->Stock() >= callsAt) calling.push_back(machine);
  }
}

// A closed gate paid with trash: the trash bags until enough is carried, then the gate.
bool ArrowGuideLine::ToWayGate() {
  // Only gates with none of the special modes count; those with one are handled by the build phase
  // or the boat logic.
  auto* gate = Nearest(gates, [](const game::GateSystem& g) {
    return !g.Exploded() && !g.TargetMode() && !g.StarMode() && !g.EndMode() && !g.FirstGates();
  });
  if (!gate) return false;
  const int trashes = currencyManager ? currencyManager->Trashes() : 0;
  if (trashes >= gate->Price()) {
    Point(Goal::WayGate, gate->transform().position());
    return true;
  }
  eng::GameObject* trash = NearestTrash();
  // With no trash left to fetch, false lets FollowState go on to the litter.
  if (!trash) return false;
  Point(Goal::Trash, trash->transform().position());
  return true;
}

bool ArrowGuideLine::StarGateWantsTrash() const {
  const bool closed =
      std::any_of(gates.begin(), gates.end(), [](const auto& g) { return g && g->StarMode() && !g->Exploded(); });
  // Once no active trash remains the gate stops holding trash back, and what is carried may go to
  // the brick station.
  return closed && NearestTrash();
}

bool ArrowGuideLine::EndGateClosed() const {
  for (auto* gate : gameObject().scene().FindObjectsOfType<game::GateSystem>())
    if (gate->EndMode() && !gate->Exploded()) return true;
  // A level without end gates also ends here, so its first gate opens the way to the boat.
  return false;
}

Vec3 ArrowGuideLine::BoatPosition() const {
  if (!boatSystem) return transform().position();
  if (boatSystem->boatPoint) return boatSystem->boatPoint->position();
  return boatSystem->transform().position();
}

// ---- nearest goals ------------------------------------------------------------------------

void ArrowGuideLine::FindDecorative() {
  // The goal is set before the search because PointAtNearest resets it to None when nothing is
  // found.
  goal = Goal::Zone;
  PointAtNearest(Nearest(zones, [](const CreateSystem::CreateZone& zone) { return zone.CanCreate(); }));
}

bool ArrowGuideLine::FindGround() {
  const Vec3 from = transform().position();
  bool found = false;
  float best = std::numeric_limits<float>::max();
  for (auto& spawner : spawners) {
    if (!spawner || spawner->Optional()) continue;
    float d = 0;
    // Nearest hands back the distance in d, and best carries over between spawners, so the closest
    // piece overall wins. When none is found ground keeps its old value, so callers must test the
    // result before using it.
    if (const game::Piece* piece = spawner->Nearest(from, d); piece && d < best)
      best = d, ground = piece->transform().position(), found = true;
  }
  return found;
}

void ArrowGuideLine::FindTrashes() {
  goal = Goal::Trash;
  PointAtNearest(NearestTrash());
}

eng::GameObject* ArrowGuideLine::NearestTrash() const {
  return Nearest(trahses, [](const eng::GameObject& trash) { return trash.activeInHierarchy(); });
}

template <class T, class Usable>
T* ArrowGuideLine::Nearest(const std::vector<eng::Ref<T>>& candidates, Usable usable) const {
  const Vec3 from = transform().position();
  T* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (auto& candidate : candidates) {
    // The null test comes first, so usable can take a reference without checking it.
    if (!candidate || !usable(*candidate)) continue;
    const float d = eng::Distance(from, candidate->transform().position());
    // The strict comparison keeps the earlier of two equals: distances 4, 2, 2 give the second
    // candidate. No usable candidate gives null.
    if (d < best) best = d, nearest = candidate.get();
  }
  return nearest;
}

// With nothing to point at the arrow hides; the marker and dot stay where they are.
template <class T>
void ArrowGuideLine::PointAtNearest(T* nearest) {
  if (nearest) {
    LookAtTarget(nearest->transform().position(), kCloseRange);
  } else {
    goal = Goal::None;
    arrow->SetActive(false);
  }
}

// ---- pointing -----------------------------------------------------------------------------

void ArrowGuideLine::LookAtTarget(Vec3 target, float closeRange) {
  const float dt = time().deltaTime;
  const Vec3 head = transform().position() + Head();
  const Vec3 aim = target + Head();
  eng::Transform& arrowAt = arrow->transform();
  // The arrow heads for the point halfway to the target, covering a share of the remaining way
  // each frame: at a dt of 0.02 that is a fifth.
  arrowAt.SetPosition(eng::Lerp(arrowAt.position(), (head + aim) * 0.5f, dt * 10));
  // This must follow the move, since it measures and limits the new position, and precede the
  // dot's own test below, since it may show the dot again.
  LimitInRadius(head, closeRange);
  // The direction runs from head to aim, not from the arrow, so the arrow's lag does not skew it.
  arrowAt.SetRotation(eng::Slerp(arrowAt.rotation(), eng::LookRotation(aim - head), dt * 10));

  eng::Transform& markerAt = marker->transform();
  Vec3 m = markerAt.position();
  const Vec3 flatAim(aim.x, m.y, aim.z);
  // Within kMarkerJump the marker glides to the target; beyond it, it jumps there. flatAim keeps
  // the marker at its own height either way.
  m = eng::Distance(m, aim) <= kMarkerJump ? eng::Lerp(m, flatAim, dt * 7) : flatAim;
  markerAt.SetPosition(m);

  eng::Transform& dotAt = dot->transform();
  Vec3 d = eng::Lerp(m, arrowAt.position(), 0.9f);
  const float e = eng::Distance(m, d);
  // The distance is tested before it is shortened below. With a closeRange of 5 the dot hides when
  // marker and arrow are so near that e is 2 or less.
  SetPartShown(dot.get(), e > closeRange / 2.5f);
  // The dot starts nine tenths of the way to the arrow and is then held within dotradius of the
  // marker: at e = 9 and a dotradius of 3 it keeps a third of the offset. The test also keeps an e
  // of 0 out of the division.
  if (e > dotradius) d = m + (d - m) * (dotradius / e);
  dotAt.SetPosition(d);
}

void ArrowGuideLine::LimitInRadius(Vec3 head, float closeRange) {
  eng::Transform& arrowAt = arrow->transform();
  const float d = eng::Distance(head, arrowAt.position());
  // Only the arrow hides here. As it settles halfway to the target, it disappears for targets
  // nearer than twice closeRange.
  if (d < closeRange) {
    arrow->SetActive(false);
  } else {
    for (eng::GameObject* part : {arrow.get(), marker.get(), dot.get()}) SetPartShown(part, true);
  }
  // Scaling the offset keeps its direction: at d = 8 and a radius of 4 it is halved.
  if (d > radius) arrowAt.SetPosition(head + (arrowAt.position() - head) * (radius / d));
}

void ArrowGuideLine::SetPartShown(eng::GameObject* part, bool shown) {
  // Hiding still works after the game is over; only showing is refused.
  if (shown && gameOver) return;
  part->SetActive(shown);
}

}  // namespace TutorialSystem
