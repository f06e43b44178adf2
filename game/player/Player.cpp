#include "game/player/Player.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/core/Vibration.h"
#include "game/feedback/PoolTweens.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/pieces/Utilities.h"
#include "game/player/Countainer.h"
#include "game/player/PlayerMachineManager.h"

namespace PlayerSystem {

using eng::NextFrame;
using eng::Quat;
using eng::Ref;
using eng::Routine;
using eng::Vec3;
using eng::WaitSeconds;
using game::GameplayMode;
using game::Piece;
using game::Spawner;
using Quillfern::Managers::EventManager;

namespace {
constexpr float kPushRangeSpeed = 5;  // the push range swells and shrinks every 0.4 s
constexpr float kFlightSpeed = 5;     // each leg of a collected piece takes 0.2 s
constexpr Vec3 kSeedScale{0.25f, 0.25f, 0.25f};
constexpr float kSeedAhead = 2;        // seed spots are measured this far ahead of the head
constexpr float kGrowSink = 0.1f;      // a growing plant rises from this far below its spot
constexpr int kLargeLoadDivisor = 30;  // large loads go in steps of a thirtieth
constexpr int kSmallLoadDivisors = 20;
constexpr float kLargeStepDelay = 0.05f;
constexpr float kSmallStepDelay = 0.03f;
constexpr float kUnloadSpeed = 2;  // 0.5 s to the station
constexpr float kUnloadLift = 2;   // unloaded pieces leave from above the character
constexpr float kUnloadScatter = 0.5f;

int Units(const Piece& piece) { return piece.Level() + 1; }

// Distance(a, b) < range without the square root: the scans test thousands of pieces.
bool Within(Vec3 a, Vec3 b, float range) {
  const Vec3 d = a - b;
  return range > 0 && glm::dot(d, d) < range * range;
}
}  // namespace

void Player::Fields(eng::FieldList<Player>& f) {
  TIDY_FIELD(f, reference);
  TIDY_FIELD(f, currentCurrencyMode);
}

// ---- start and events -----------------------------------------------------------------

void Player::Start() {
  eng::Scene& scene = gameObject().scene();
  playerCollider = eng::InterfaceRef(GetComponent<game::StationContact>());
  spawners.clear();
  for (Spawner* s : scene.FindObjectsOfType<Spawner>()) spawners.emplace_back(s);
  gameManager = scene.FindObjectOfType<Quillfern::Managers::GameManager>();
  currencyManager = scene.FindObjectOfType<game::CurrencyManager>();
  StartRoutine(PushRangeLerpRoutine());
  Subscribe(EventManager::PickTool, &Player::OnPickTool);
  Subscribe(EventManager::OnBoat, &Player::OnEnterBoat);
  RefreshCountainer();

  homePosition = transform().position();
  if (gameManager && gameManager->EnableHomeButton())
    if (eng::GameObject* home = scene.FindWithTag("Home")) homePosition = home->transform().position();
  homePosition.y = transform().position().y;
  StartRoutine(UnloadRoutine());
}

void Player::OnDisable() {
  stoppingVacume = {};  // the engine ends every routine here
  oneTimeTurnOffVacume = false;
}

void Player::OnPickTool(game::ToolKind kind, eng::GameObject* from, bool picked) {
  StopRoutine(stoppingVacume);
  withTool = picked;
  vacuming = true;
  StartStoppingVacume();
}

void Player::OnEnterBoat(PlayerSystem::BoatSystem* boat) { onBoat = true; }

void Player::FeedbackTool() {
  if (auto* tools = GetComponent<PlayerMachineManager>()) tools->Feedback();
}

void Player::ReturnToHome() {
  transform().SetPositionAndRotation({homePosition.x, transform().position().y, homePosition.z}, eng::Identity());
}

// ---- derived values ---------------------------------------------------------------------

int Player::Capacity() const {
  const auto* settings = gameManager ? gameManager->GameSettings() : nullptr;
  const auto* p = settings ? settings->Parameter(game::ParameterMode::Capacity) : nullptr;
  return p ? p->Amount(Quillfern::Utilities::SaveSystem(engine())) : 0;
}

float Player::Range() const {
  const auto* settings = gameManager ? gameManager->GameSettings() : nullptr;
  const auto* p = settings ? settings->Parameter(game::ParameterMode::ToolRange) : nullptr;
  return p ? p->AmountFloat(Quillfern::Utilities::SaveSystem(engine())) : 0.0f;
}

float Player::ToolPower() const { return currencyManager ? static_cast<float>(currencyManager->ToolPower()) : 0.0f; }

Vec3 Player::SpawnPoint() const {
  const eng::Transform* head = reference.Head(withTool);
  return head ? head->position() : transform().position();
}

Vec3 Player::Mid() const { return SpawnPoint() + transform().forward(); }

// Seed spots are measured ahead of the head, everything else from the tool's mouth.
Vec3 Player::PlantPoint() const { return SpawnPoint() + transform().forward() * kSeedAhead; }

Vec3 Player::VacumePoint() const {
  const eng::Transform* mouth = reference.VacumePos();
  return mouth ? mouth->position() : SpawnPoint();
}

Vec3 Player::FootPoint() const { return reference.footPos ? reference.FootPos() : transform().position(); }

int Player::GetTotalSeeds() const {
  int total = 0;
  for (const auto& p : pieces)
    if (p) total += Units(*p);
  return total;
}

void Player::RefreshCountainer() {
  if (!currencyManager) return;
  const int capacity = Capacity();
  // Without a capacity every load would read as full; leave the display alone.
  if (capacity <= 0) return;
  reference.SetCountainer(currencyManager->Collected(), capacity);
}

// ---- each frame ------------------------------------------------------------------------

void Player::Update() {
  if (onBoat) return;
  if (!SpawnersReady()) return;
  if (!gameManager) return;
  FindNearbyPieces();
  FindInteractPieces();
  if (!withTool) return;
  if (reference.countainerFull)
    ReleaseTrying();
  else
    FindClosePieces();
}

bool Player::SpawnersReady() const {
  if (spawners.empty()) return false;
  return std::none_of(spawners.begin(), spawners.end(), [](const Ref<Spawner>& s) { return s && s->Creating(); });
}

// Vacuumed pieces and seed spots are found near the character; pushed pieces move on
// their own and every one of them is looked at.
bool Player::CollectsNearby() const {
  return currentCurrencyMode == GameplayMode::Vacume || currentCurrencyMode == GameplayMode::Plant;
}

Vec3 Player::CollectPoint() const { return currentCurrencyMode == GameplayMode::Plant ? PlantPoint() : VacumePoint(); }

// One query per spawner near the character, wide enough for the squash and the
// vacuum both; each pass then tests the exact distance.
void Player::FindNearbyPieces() {
  const Vec3 foot = FootPoint();
  float radius = reference.InteractRange();
  if (withTool && !reference.countainerFull && CollectsNearby()) {
    const Vec3 from = CollectPoint();
    radius = std::max(radius, glm::length(eng::Vec2(from.x - foot.x, from.z - foot.z)) + Range());
  }
  nearby.resize(spawners.size());
  for (size_t i = 0; i < spawners.size(); ++i) {
    Nearby& near = nearby[i];
    near.pieces.clear();
    near.spawner = spawners[i].get();
    if (!near.spawner || !near.spawner->PlayerIsInside(foot, kVacumeRange)) {
      near.spawner = nullptr;
      continue;
    }
    near.spawner->Near(foot, radius + kQueryMargin, near.pieces);
  }
}

// Pieces under the foot are pressed; those pressed before and left recover. Both in
// the order of the spawner's list, as the recoveries draw their random tilt.
void Player::FindInteractPieces() {
  const Vec3 foot = FootPoint();
  const float range = reference.InteractRange();
  for (const Nearby& near : nearby) {
    if (!near.spawner || !near.spawner->PlayerIsInside(foot, kSquashRange)) continue;
    visit.clear();
    for (Piece* piece : near.pieces)
      if (Within(piece->transform().position(), foot, range)) visit.push_back(piece);
    for (const Ref<Piece>& piece : squashed)
      if (piece && piece->GetSpawner() == near.spawner) visit.push_back(piece.get());
    InListOrder(visit);
    for (Piece* piece : visit) {
      if (!piece->Interactable() || !piece->CanCollect() || !near.spawner->Holds(*piece)) continue;
      if (Within(piece->transform().position(), foot, range)) {
        if (!piece->Squashed()) squashed.emplace_back(piece);
        piece->SetBoing();
      } else {
        piece->SetEndBoing();
      }
    }
  }
  std::erase_if(squashed, [](const Ref<Piece>& piece) {
    Spawner* spawner = piece ? piece->GetSpawner() : nullptr;
    return !spawner || !piece->Squashed() || !spawner->Holds(*piece);
  });
}

void Player::InListOrder(std::vector<Piece*>& list) {
  std::sort(list.begin(), list.end(), [](Piece* a, Piece* b) { return a->GridSlot().order < b->GridSlot().order; });
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

void Player::ReleaseTrying() {
  if (!oneTimeTurnOffVacume) StartStoppingVacume();
  for (const Ref<Piece>& piece : tryingList)
    if (piece) piece->Release();
  tryingList.clear();
}

void Player::FindClosePieces() {
  bool pulled = false;
  const float range = Range();
  const float toolPower = ToolPower();
  const Vec3 toward = SpawnPoint();
  const Vec3 from = CollectPoint();
  for (const Nearby& near : nearby) {
    if (!near.spawner) continue;
    // A piece taken out of the list leaves its place to the next one, which waits for
    // the next frame with its pull kept: the scan goes on with the next piece.
    if (CollectsNearby()) {
      for (Piece* piece : near.pieces) {
        if (slidNow.contains(piece) || piece->Mode() != currentCurrencyMode) continue;
        if (currentCurrencyMode == GameplayMode::Vacume)
          VacumePiece(*near.spawner, *piece, from, toward, range, toolPower, pulled);
        else
          PlantPiece(*near.spawner, *piece, from, range);
      }
    } else {
      PushOrSweepAll(*near.spawner, toward);
    }
  }
  LetGoOfTheRest();
  if (pulled) {
    StopRoutine(stoppingVacume);
    oneTimeTurnOffVacume = false;
    vacuming = true;
  } else if (!oneTimeTurnOffVacume) {
    StartStoppingVacume();
  }
}

void Player::PushOrSweepAll(Spawner& spawner, Vec3 toward) {
  std::vector<Piece*>& list = spawner.Pieces();
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Piece& piece = *list[i];
    if (piece.Mode() != currentCurrencyMode) continue;
    if (piece.Mode() == GameplayMode::Push) {
      PushPiece(piece, toward);
    } else if (!reportedDirtMode) {
      // Dirt is the sweeper's; a player set up for it takes nothing.
      WarnData("currentCurrencyMode", "dirt is the sweeper's; this player takes nothing");
      reportedDirtMode = true;
    }
  }
}

void Player::VacumePiece(Spawner& spawner, Piece& piece, Vec3 from, Vec3 toward, float range, float toolPower,
                         bool& pulled) {
  // Out of range or taken already: a pull on it is let go after the scan.
  if (!Within(piece.transform().position(), from, range) || !piece.CanCollect()) return;
  pulled = true;
  if (!piece.ReadyToCollect(toolPower)) {
    Pull(piece, toward);
    return;
  }
  StartCollect(piece, false);
  TakeFromList(spawner, piece);
  seeds += Units(piece);
  EventManager::OnCollectSeeds(Units(piece));
  RefreshCountainer();
}

// A seed comes out of the container: planting needs the units there, not merely
// collected once and sold since.
void Player::PlantPiece(Spawner& spawner, Piece& piece, Vec3 from, float range) {
  if (!Within(piece.transform().position(), from, range) || seeds < 1) return;
  if (GetTotalSeeds() + plantCredit < Units(piece)) return;
  StartCollect(piece, false);
  TakeFromList(spawner, piece);
  EventManager::OnPutPlant(Units(piece));
  seeds -= Units(piece);
  plantCredit -= Units(piece);
  while (plantCredit < 0 && !pieces.empty()) plantCredit += SpendOnPlanting(TakeForPlanting());
  RefreshCountainer();
}

// The machine's seeds go first, then the newest litter.
Ref<Piece> Player::TakeForPlanting() {
  auto seed = std::find_if(pieces.rbegin(), pieces.rend(), [](const Ref<Piece>& p) { return p && p->Optional(); });
  auto at = seed != pieces.rend() ? std::prev(seed.base()) : std::prev(pieces.end());
  Ref<Piece> piece = *at;
  pieces.erase(at);
  return piece;
}

// The planting sold the seed, so it is no longer in the container to be sold again.
// Litter planted has left the island as surely as litter sold: it counts as tidied.
int Player::SpendOnPlanting(Ref<Piece> piece) {
  if (!piece) return 0;
  const int units = Units(*piece);
  if (!piece->Optional() && currencyManager) currencyManager->DoProgress(units);
  gameObject().scene().Destroy(&piece->gameObject());
  return units;
}

void Player::PushPiece(Piece& piece, Vec3 source) {
  const float e = eng::Distance(piece.transform().position(), source);
  const float push = reference.PushPower();
  if (e < pushRangelerper)
    piece.Push(source, push);
  else if (e < pushRangelerper + pushRangelerper / 3)
    piece.Push(source, push / 3);
  if (piece.gameObject().activeSelf() && piece.transform().position().y < kFallenHeight) {
    piece.gameObject().SetActive(false);
    EventManager::OnCleanPushable(piece.Level());
    RefreshCountainer();
  }
}

// The piece that slides into the freed place is examined in the next frame; until then
// it keeps its pull, so a cluster of strong pieces comes in together.
void Player::TakeFromList(Spawner& spawner, Piece& piece) {
  if (Piece* slid = spawner.Take(piece)) slidNow.insert(slid);
}

// The tokens stream to the tool and the piece jitters towards it.
void Player::Pull(Piece& piece, Vec3 toward) {
  if (game::PoolTweens* pool = reference.VacumePoolTween()) pool->FakeCollect(toward, piece.transform().position());
  piece.TryToCollect(toward);
  if (pulledNow.insert(&piece).second) pulledList.emplace_back(&piece);
}

// A piece pulled at before and not in this frame is let go: out of range, taken, or
// no longer near. Only those need an ease back; releasing every piece around the
// character each frame would restart thousands of routines for nothing. One that slid
// into a freed place was not examined and stays pulled.
void Player::LetGoOfTheRest() {
  for (const Ref<Piece>& piece : tryingList) {
    if (!piece || pulledNow.contains(piece.get())) continue;
    if (slidNow.contains(piece.get()))
      pulledList.push_back(piece);
    else
      piece->Release();
  }
  tryingList.swap(pulledList);
  pulledList.clear();
  pulledNow.clear();
  slidNow.clear();
}

// ---- tool stowing ----------------------------------------------------------------------

void Player::StartStoppingVacume() { stoppingVacume = StartRoutine(StopingVacume()); }

Routine Player::StopingVacume() {
  oneTimeTurnOffVacume = true;
  co_await WaitSeconds(kStopVacumeDelay);
  vacuming = false;
}

Routine Player::PushRangeLerpRoutine() {
  while (true) {
    const float start = Range();
    const float end = start + start * random().Range(0.0f, 1.0f) / 3;
    for (float t = 0; t < 1; co_await NextFrame()) {
      t += time().deltaTime * kPushRangeSpeed;
      pushRangelerper = eng::Lerp(start, end, t);
    }
    for (float t = 0; t < 1; co_await NextFrame()) {
      t += time().deltaTime * kPushRangeSpeed;
      pushRangelerper = eng::Lerp(end, start, t);
    }
  }
}

// ---- flight of a collected piece -------------------------------------------------------

void Player::OnCollectFromMachine(Piece* piece) {
  if (!piece) return;
  StartCollect(*piece, true);
  seeds += Units(*piece);
  EventManager::OnCollectSeeds(Units(*piece));
  RefreshCountainer();
}

void Player::StartCollect(Piece& piece, bool fromMachine) {
  // Dirt goes into the container as it is, without a flight.
  if (piece.Mode() == GameplayMode::Dirt) {
    pieces.emplace_back(&piece);
    return;
  }
  piece.gameObject().SetActive(true);
  eng::GameObject* copy = gameObject().scene().Instantiate(piece.gameObject(), piece.transform().parent());
  Piece* flying = copy->GetComponent<Piece>();
  flying->Copy(piece);
  piece.Collected();
  piece.gameObject().SetActive(false);
  StartRoutine(Collect(flying, &piece, fromMachine));
}

Routine Player::Collect(Ref<Piece> copy, Ref<Piece> source, bool fromMachine) {
  const bool seed = copy->Mode() == GameplayMode::Plant;
  const bool grows = seed && copy->PlantGrowMode();
  eng::Transform* tr = &copy->transform();
  const Vec3 spot = tr->position();
  Vec3 from = seed ? SpawnPoint() : spot;
  const Vec3 startScale = seed ? eng::vec3::Zero : tr->localScale();
  const Vec3 endScale = seed ? kSeedScale : startScale * 0.5f;
  const Vec3 spin = game::Utilities::RandomSpin(random());
  const float lift = reference.CollectY();

  // First leg: out towards the front of the character (or the container's mouth).
  for (float t = 0; t < 1; co_await NextFrame()) {
    if (!copy) co_return;
    t += time().deltaTime * kFlightSpeed;
    const Vec3 aim = fromMachine ? (from + reference.CountainerHead()) * 0.5f : (Mid() + from) * 0.5f;
    tr->SetPosition(eng::Lerp(from, aim + Vec3(0, lift, 0), t));
    tr->Rotate(spin * time().deltaTime);
    if (seed) tr->SetLocalScale(eng::Lerp(startScale, endScale, t));
  }
  // Second leg: into the tool, the container's mouth, or down onto the seed's spot.
  from = tr->position();
  const float heading = random().Range(0.0f, 5000.0f);
  const eng::Curve& boing = copy->GrowthBoing();
  const Vec3 plantSpot = grows ? spot - Vec3(0, kGrowSink, 0) : spot;
  for (float t = 0; t < 1; co_await NextFrame()) {
    if (!copy) co_return;
    t += time().deltaTime * kFlightSpeed;
    const Vec3 target = fromMachine ? reference.CountainerHead() : seed ? plantSpot : SpawnPoint();
    tr->SetPosition(eng::Lerp(from, target, t));
    if (seed) {
      tr->SetRotation(eng::Slerp(eng::Identity(), eng::Euler(boing.Evaluate(t), heading, 0), t * 0.5f));
    } else {
      tr->SetLocalScale(eng::Lerp(startScale, endScale, t));
      tr->Rotate(spin * time().deltaTime);
    }
  }
  if (game::PoolTweens* numbers = reference.NumberTween()) numbers->ShowPoolNumber(copy->Level());
  if (!seed) {
    copy->gameObject().SetActive(false);
    pieces.push_back(copy);
    co_return;
  }
  // The seed grows into a plant on its spot, and stays in the level.
  const Vec3 sunk = tr->position();
  const Vec3 seedScale = tr->localScale();
  for (float t = 0; t < 1; co_await NextFrame()) {
    if (!copy) co_return;
    t += time().deltaTime;
    tr->SetLocalScale(eng::Lerp(seedScale, eng::vec3::One, t));
    if (grows) {
      tr->SetPosition(eng::Lerp(sunk, spot, t));
      tr->SetRotation(eng::Slerp(eng::Identity(), eng::Euler(boing.Evaluate(t), heading, 0), t * 0.5f + 0.5f));
    }
  }
}

// ---- unloading -------------------------------------------------------------------------

bool Player::CanUnload() const {
  return playerCollider && playerCollider->InStation() && playerCollider->StationMode() == game::StationMode::Collecter;
}

float Player::TankLoad() const {
  const Countainer* countainer = reference.countainer.get();
  return countainer ? countainer->Size() : 0.0f;
}

Vec3 Player::StationPosition() const { return playerCollider ? playerCollider->StationPosition() : Vec3(0); }

// One cycle per pass of the loop: large loads in steps of a thirtieth, then the rest in
// ever smaller steps. Once the small steps have begun the whole load goes, even if the
// character walks off meanwhile.
Routine Player::UnloadRoutine() {
  while (true) {
    const Vec3 dropPoint = StationPosition();
    int n = static_cast<int>(pieces.size());
    if (!CanUnload()) {
      co_await NextFrame();
      continue;
    }
    const bool selling = n >= 1;
    const int large = game::Utilities::GetUnloadSteps(n, kLargeLoadDivisor);
    if (large >= 1) {
      while (n >= large) {
        UnloadStep(large, dropPoint);
        n -= large;
        co_await WaitSeconds(kLargeStepDelay);
        if (!CanUnload() || n < 1) break;
      }
    }
    if (!CanUnload()) {
      co_await NextFrame();
      continue;
    }
    for (int divisor = kSmallLoadDivisors; divisor >= 1; --divisor) {
      const int step = game::Utilities::GetUnloadSteps(n, divisor);
      if (step < 1) continue;
      while (n >= step) {
        UnloadStep(step, dropPoint);
        n -= step;
        co_await WaitSeconds(kSmallStepDelay);
        if (n < 1 || !CanUnload()) break;
      }
    }
    // One pulse for the whole sale, as its last step leaves, not one per step.
    if (selling && n < 1) Quillfern::Managers::Vibration::Request(game::ImpactType::Soft);
    co_await NextFrame();
  }
}

// Every piece of the step is paid and counted; only the last one flies to the station.
void Player::UnloadStep(int count, Vec3 dropPoint) {
  int total = 0;
  Ref<Piece> last;
  for (int k = 0; k < count && !pieces.empty(); ++k) {
    Ref<Piece> piece = pieces.back();
    pieces.pop_back();
    if (!piece) continue;
    if (!piece->Optional() && currencyManager) currencyManager->DoProgress(Units(*piece));
    total += Units(*piece);
    if (last) gameObject().scene().Destroy(&last->gameObject());
    last = piece;
  }
  if (!last) return;
  seeds -= total;
  EventManager::OnUnload(last->Mode(), -total);
  StartRoutine(UnloadFlight(last, dropPoint));
}

Routine Player::UnloadFlight(Ref<Piece> piece, Vec3 dropPoint) {
  eng::Transform* tr = &piece->transform();
  if (piece->Mode() == GameplayMode::Dirt) tr->SetLocalScale(eng::vec3::One);
  piece->gameObject().SetActive(true);
  const Vec3 start = transform().position() + Vec3(0, kUnloadLift, 0);
  const Vec3 end{dropPoint.x + game::Utilities::Ran(random(), kUnloadScatter), dropPoint.y,
                 dropPoint.z + game::Utilities::Ran(random(), kUnloadScatter)};
  const Vec3 spin = game::Utilities::RandomSpin(random());
  for (float t = 0; t < 1; co_await NextFrame()) {
    if (!piece) co_return;
    t += time().deltaTime * kUnloadSpeed;
    tr->SetPosition(eng::Lerp(start, end, t) + Vec3(0, reference.UnloadCurve().Evaluate(t), 0));
    tr->Rotate(spin * time().deltaTime);
  }
  if (piece) gameObject().scene().Destroy(&piece->gameObject());
  RefreshCountainer();
}

}  // namespace PlayerSystem
