#include "game/stations/AiMachine.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/pieces/Utilities.h"
#include "game/player/Countainer.h"
#include "game/stations/Station.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::GameManager;

namespace {

constexpr int kFallbackCapacity = 20;  // without a capacity parameter in the settings
constexpr float kFarAway = 10000;      // the starting best distance of the searches

// One straight drive from start to end, advanced a frame at a time.
struct Leg {
  Vec3 start;
  Vec3 end;
  float length;
  float t = 0;
  Leg(Vec3 from, Vec3 to) : start(from), end(to), length(eng::Distance(from, to)) {}
  bool Done() const { return t >= 1; }
  Vec3 Advance(float distance) {
    t += length > 0 ? distance / length : 1.0f;
    return eng::Lerp(start, end, t);
  }
};

// The unload step: larger loads go faster; no step is larger than its band's smallest load.
int UnloadStep(int seeds) { return seeds > 100 ? 5 : seeds > 50 ? 3 : seeds > 10 ? 2 : 1; }

}  // namespace

void AiMachine::Fields(eng::FieldList<AiMachine>& f) {
  TIDY_FIELD(f, spawner);
  TIDY_FIELD(f, thinkDelay);
  TIDY_FIELD(f, movementSpeed);
  TIDY_FIELD(f, machineLevel);
  TIDY_FIELD(f, countainer);
  TIDY_FIELD(f, suction);
  TIDY_FIELD(f, station);
}

void AiMachine::Init(Station* served) {
  if (!served) {
    WarnData("station", "started without a station; it stays where it is");
    return;
  }
  station = served;
  gameManager = GameManager::instance;
  uiManager = eng::InterfaceRef(gameObject().scene().FindObjectOfType<CurrencyView>());
  spawner = FindClosestSpanwer(nullptr);
  if (!spawner) WarnData("spawner", "no spawner in the scene; it waits for one");
  if (!served->AiPos())
    WarnData("station", "station " + served->name() + " has no unloading point (its aiPos); it unloads at the station");
  // A level bought before the station (the workshop before the garage) is kept.
  SetCountainer(seeds, Capacity());
  StopRoutine(work);
  work = StartRoutine(Work());
}

void AiMachine::SetLevel(int level) {
  if (level < 1) {
    WarnData("level", std::to_string(level) + " taken as 1 (levels start at 1)");
    level = 1;
  }
  machineLevel = level;
  thinkDelay = 1.0f / static_cast<float>(level);
  movementSpeed = static_cast<float>(level + 1) * 0.7f;
}

void AiMachine::SetCountainer(int amount, int max) {
  if (countainer) countainer->SetCountainer(amount, max);
  countainerFull = amount >= max;
  countainerNotEmpty = amount != 0;
}

int AiMachine::Capacity() const {
  const auto* settings = gameManager ? gameManager->GameSettings() : nullptr;
  const auto* capacity = settings ? settings->Parameter(ParameterMode::Capacity) : nullptr;
  return capacity ? capacity->Amount(Quillfern::Utilities::SaveSystem(engine())) : kFallbackCapacity;
}

// The nearest spawner other than the current one; the first of equally near ones wins,
// and with none nearer than far away, the first of the scene.
Spawner* AiMachine::FindClosestSpanwer(const Spawner* currentSpawner) const {
  const std::vector<Spawner*> all = gameObject().scene().FindObjectsOfType<Spawner>();
  Spawner* best = nullptr;
  float bestDistance = kFarAway;
  const Vec3 at = transform().position();
  for (Spawner* s : all) {
    if (s == currentSpawner) continue;
    const float d = eng::Distance(at, s->transform().position());
    if (d < bestDistance) bestDistance = d, best = s;
  }
  if (!best && !all.empty()) best = all.front();
  return best;
}

// The nearest collectable piece of the spawner inside the station's working rectangle.
Piece* AiMachine::FindClosestPiece() const {
  if (!spawner || !station) return nullptr;
  const eng::Transform* start = station->StartPoint();
  const eng::Transform* end = station->EndPoint();
  if (!start || !end) {
    if (!warnedNoRectangle)
      WarnData("station",
               "station " + station->name() + " has no working rectangle (its startPoint, endPoint); it takes nothing");
    warnedNoRectangle = true;
    return nullptr;
  }
  const std::string label = name() + ".FindClosestPiece()";
  const Vec3 at = transform().position();
  Piece* best = nullptr;
  float bestDistance = kFarAway;
  for (Piece* piece : spawner->Pieces()) {
    if (!piece || !piece->CanCollect() || !Utilities::InsideRectangle(piece->transform(), *start, *end, label))
      continue;
    const float d = eng::Distance(at, piece->transform().position());
    if (d < bestDistance) bestDistance = d, best = piece;
  }
  return best;
}

// Choose a piece, drive to it, suck it up; when full (or when nothing is left while
// carrying something) drive home and pay out, then go on to the piece chosen before.
eng::Routine AiMachine::Work() {
  while (!spawner) co_await eng::NextFrame();
  eng::Ref<Piece> piece;
  bool resume = false;  // back from a trip home: straight on to the piece chosen before it
  while (true) {
    if (!resume) {
      piece = FindClosestPiece();
      if (!piece && seeds == 0) {
        spawner = FindClosestSpanwer(spawner.get());
        piece = FindClosestPiece();
      }
    }
    if (resume || (!countainerFull && (piece || seeds == 0))) {
      if (!resume) co_await eng::WaitSeconds(thinkDelay);
      resume = false;
      if (!piece) continue;
      Vec3 target = piece->transform().position();
      target.y = 0;
      transform().SetRotation(eng::LookRotation(Vec3(target.x, 0, target.z) - transform().position() * Vec3(1, 0, 1)));
      for (Leg leg(transform().position(), target); !leg.Done(); co_await eng::NextFrame())
        transform().SetPosition(leg.Advance(time().deltaTime * movementSpeed));
      if (!piece) continue;
      co_await eng::WaitSeconds(static_cast<float>(std::max(piece->Level() - machineLevel, 0)));
      if (piece) Take(*piece);
      continue;
    }
    // Home: stop a tenth of the way short of the unloading point.
    const eng::Transform* home = station ? station->AiPos() : nullptr;
    const Vec3 aim = home ? home->position() : station ? station->transform().position() : transform().position();
    const Vec3 at = transform().position();
    transform().SetRotation(eng::LookRotation((aim - at) * Vec3(1, 0, 1)));
    for (Leg leg(at, aim + (at - aim) * 0.1f); !leg.Done(); co_await eng::NextFrame())
      transform().SetPosition(leg.Advance(time().deltaTime * movementSpeed));
    while (seeds > 0) {
      const int step = UnloadStep(seeds);
      Pay(step);
      seeds -= step;
      SetCountainer(seeds, Capacity());
      co_await eng::NextFrame();
    }
    co_await eng::WaitSeconds(thinkDelay);
    resume = true;
  }
}

// A piece that someone else took meanwhile (the player, another robot) is left alone.
bool AiMachine::Take(Piece& piece) {
  if (!spawner->Holds(piece) || !piece.CanCollect()) return false;
  spawner->OnCollect(&piece);
  spawner->Take(piece);
  piece.Collected();
  piece.gameObject().SetActive(false);
  seeds += piece.Level() + 1;
  piecesTaken += 1;
  SetCountainer(seeds, Capacity());
  if (suction) suction->Play();
  return true;
}

// Ten units make a gold.
void AiMachine::Pay(int units) {
  game::CurrencyManager* currency = gameManager ? gameManager->CurrencyManager() : nullptr;
  goldUnits += units;
  if (!currency) return;  // the units wait for a currency manager
  while (goldUnits > 9) {
    goldUnits -= 10;
    currency->AddGold();
    goldEarned += 1;
    if (uiManager) uiManager->ShowCurrency();
  }
}

}  // namespace game
