#include "apps/autoplay/Autoplay.h"

#include "apps/autoplay/LevelSkills.h"
#include "apps/autoplay/MachineGoals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "apps/autoplay/BuildGoals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/CurrencyManager.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/BoatSystem.h"
#include "game/player/Player.h"
#include "game/progression/GateSystem.h"
#include "game/stations/Station.h"

namespace tidy {

namespace {

using eng::Vec3;

constexpr float kThumbReach = 100;     // pixels of drag: past the joystick's dead zone, inside its ring
constexpr float kArrived = 0.9f;       // close enough to a point to stop steering
constexpr float kSamePickup = 0.5f;    // a pulled piece creeps; this near, it is the same one
constexpr double kStuckAfter = 2.0;    // seconds on one leg without getting anywhere
constexpr double kDetour = 0.8;        // seconds of stepping aside
constexpr double kPressPause = 0.6;    // a person's pause before tapping a panel's button
constexpr double kContinuePause = 2.5;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Active(eng::Scene& scene, const std::string& path) {
  eng::GameObject* o = scene.Find(path);
  return o && o->activeInHierarchy();
}

// A button a person could tap now, in the level or on the panels that outlive it.
bool ButtonShown(eng::Engine& engine, const std::string& name) {
  for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (eng::Button* b : scene->FindObjectsOfType<eng::Button>())
      if (b->name() == name && b->interactable && b->gameObject().activeInHierarchy()) return true;
  return false;
}

// What the bot reads of the level, found afresh each frame: objects come and go.
struct View {
  eng::Scene& scene;
  PlayerSystem::Player* player = nullptr;
  game::CurrencyManager* currency = nullptr;
  Quillfern::Utilities::GameSettings* settings = nullptr;
  std::vector<game::GateSystem*> gates;
  std::vector<game::Station*> stations;
  std::vector<game::Spawner*> spawners;
  game::BoatSystem* boat = nullptr;
  machines::Reserved reserved;  // pieces left to the machines

  explicit View(eng::Scene& s) : scene(s) {
    player = s.FindObjectOfType<PlayerSystem::Player>();
    currency = s.FindObjectOfType<game::CurrencyManager>();
    if (auto* gm = s.FindObjectOfType<Quillfern::Managers::GameManager>()) settings = gm->GameSettings();
    gates = s.FindObjectsOfType<game::GateSystem>();
    stations = s.FindObjectsOfType<game::Station>();
    spawners = s.FindObjectsOfType<game::Spawner>();
    boat = s.FindObjectOfType<game::BoatSystem>();
    reserved = machines::ReservedForMachines(s);
  }
};

// A closed gate between two points: the gates bar the island across, along x.
bool Crosses(const game::GateSystem& gate, Vec3 from, Vec3 to) {
  const float z = gate.transform().position().z;
  return (from.z < z) != (to.z < z);
}

bool Reachable(const View& v, Vec3 from, Vec3 to) {
  for (const game::GateSystem* g : v.gates)
    if (!g->Exploded() && Crosses(*g, from, to)) return false;
  return true;
}

// The next point on the way: through the middle of the first open gate in between.
Vec3 Waypoint(const View& v, Vec3 from, Vec3 to) {
  const game::GateSystem* first = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const game::GateSystem* g : v.gates) {
    if (!Crosses(*g, from, to)) continue;
    const float d = std::abs(g->transform().position().z - from.z);
    if (d < nearest) nearest = d, first = g;
  }
  if (!first) return to;
  const Vec3 c = first->transform().position();
  const float side = to.z > from.z ? 1.0f : -1.0f;
  if (std::abs(from.x - c.x) < 1.2f && std::abs(from.z - c.z) < 2.5f) return {c.x, 0, c.z + side * 3};
  return {c.x, 0, c.z - side * 2.5f};
}

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const eng::Vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0 ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

// A station's machine stands behind its pad: walk round it rather than into it.
Vec3 StationWaypoint(const game::Station& station, Vec3 from) {
  const eng::Transform& t = station.transform();
  const Vec3 pad = t.position();
  const Vec3 machine = t.TransformPoint({0, 0, 3});
  if (DistanceToSegment(machine, from, pad) > 1.9f) return pad;
  const float side = from.x >= pad.x ? 1.0f : -1.0f;
  return t.TransformPoint({side * 3.2f, 0, 0.5f});
}

game::Station* StationOf(const View& v, game::StationMode mode, Vec3 near) {
  game::Station* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (game::Station* s : v.stations) {
    if (s->StationMode() != mode || !s->gameObject().activeInHierarchy()) continue;
    const Vec3 at = s->transform().position();
    if (!Reachable(v, near, at)) continue;
    const float d = FlatDistance(at, near);
    if (d < bestDistance) bestDistance = d, best = s;
  }
  return best;
}

int PriceOf(const View& v, game::ParameterMode mode, eng::Engine& engine) {
  if (!v.settings) return std::numeric_limits<int>::max();
  const auto* p = v.settings->Parameter(mode);
  const Quillfern::Utilities::SaveSystem save(engine);
  return p && !p->AtMaxLevel(save) ? p->Price(save) : std::numeric_limits<int>::max();  // at the top: not for sale
}

// Whether the level holds pieces heavier than the tool pulls in at once, here or past a
// gate: a person sees them and saves up for a stronger tool.
bool HeavyPiecesAhead(const View& v) {
  const float power = v.player->ToolPower();
  for (const game::Spawner* s : v.spawners)
    for (const game::Piece* piece : s->Pieces())
      if (piece && piece->Mode() == game::GameplayMode::Vacume && piece->Level() > power &&
          !v.reserved.Has(*s, *piece))
        return true;
  return false;
}

// The nearest thing worth walking to: a piece the tool can take, or a coin or trash token;
// the one walked to before (kept) while it is still there.
bool NearestPickup(const View& v, Vec3 at, int skip, const Vec3* kept, Vec3& found) {
  const float power = v.player->ToolPower();
  struct Candidate {
    float cost;
    Vec3 point;
  };
  std::vector<Candidate> best;
  auto offer = [&](Vec3 p, float cost) {
    if (!Reachable(v, at, p)) return;
    best.push_back({cost, p});
  };
  for (const game::Spawner* s : v.spawners)
    for (const game::Piece* piece : s->Pieces()) {
      if (!piece || !WantsPiece(*v.player, *piece) || v.reserved.Has(*s, *piece)) continue;
      const Vec3 p = piece->transform().position();
      // Heavier pieces take long to pull in without a stronger tool: worth less.
      const float weight = piece->Level() <= power ? 1.0f : 3.0f;
      offer(p, FlatDistance(p, at) * weight);
    }
  for (const char* tag : {"Coin", "Trash"})
    for (eng::GameObject* o : v.scene.FindGameObjectsWithTag(tag))
      if (o->activeInHierarchy()) offer(o->transform().position(), FlatDistance(o->transform().position(), at) * 0.5f);
  if (best.empty()) return false;
  if (kept)
    for (const Candidate& c : best)
      if (FlatDistance(c.point, *kept) < kSamePickup) {
        found = c.point;
        return true;
      }
  std::sort(best.begin(), best.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
  found = best[std::min<size_t>(static_cast<size_t>(skip), best.size() - 1)].point;
  return true;
}

}  // namespace

void Autoplay::operator()(eng::Engine& engine, eng::InputFrame& input) {
  // The bot's thumb is the only pointer while it plays. A real touch mixed in would
  // re-anchor the joystick under the held thumb, or lift it, and leave it steering nowhere.
  input.pointer = {};
  const Goal goal = Decide(engine);
  if (goal.tap) {
    Tap(engine, input, goal.tapAt);
    return;
  }
  if (!goal.press.empty()) {
    if (held_) {
      Release(input);
      pressTime_ = engine.time().time;
      return;
    }
    if (engine.time().time - pressTime_ >= kPressPause) {
      input.pressedButtons.push_back(goal.press);
      pressTime_ = engine.time().time;
    }
    return;
  }
  if (goal.move)
    Steer(engine, input, goal);
  else
    Release(input);
}

Autoplay::Goal Autoplay::Decide(eng::Engine& engine) {
  eng::Scene& scene = engine.activeScene();
  Goal goal;
  // A first start on a phone asks for consent before anything else.
  if (ButtonShown(engine, "Allow")) {
    goal.press = "Allow";
    return goal;
  }
  // The finale after the last island waits for a press.
  if (ButtonShown(engine, "KeepTidying")) {
    goal.press = "KeepTidying";
    return goal;
  }
  View v(scene);
  if (!v.player) return goal;
  if (engine.sceneLoads() != sceneLoads_) {  // a new level
    sceneLoads_ = engine.sceneLoads();
    sweepPlan_ = {};
    gardenPlan_ = {};
    successTime_ = -1;
    legTime_ = engine.time().time;
    legStart_ = v.player->transform().position();
    skipPiece_ = 0;
    hasPickup_ = false;
    detourUntil_ = -1;
  }
  const double now = engine.time().time;
  if (Active(scene, "Hud/Success")) {
    if (successTime_ < 0) successTime_ = now;
    if (continueAfterSuccess && now - successTime_ > kContinuePause && ButtonShown(engine, "Continue"))
      goal.press = "Continue";
    return goal;
  }
  if (v.player->OnBoat() || !v.currency) return goal;

  const Vec3 at = v.player->transform().position();
  if (now < detourUntil_) {
    goal.move = true;
    goal.point = detourPoint_;
    return goal;
  }
  auto go = [&](Vec3 to) {
    goal.move = FlatDistance(at, to) > kArrived;
    goal.point = Waypoint(v, at, to);
  };
  auto goStation = [&](const game::Station& s) {
    go(s.transform().position());
    goal.point = Waypoint(v, at, StationWaypoint(s, at));
  };

  // A person stops to watch the finished landmarks come alive.
  if (CompletionShowPlaying(scene)) return goal;

  // Sail off once the way to the pier is open.
  if (v.boat) {
    const Vec3 dock = v.boat->transform().TransformPoint({0, 0, 5.7f});
    if (Reachable(v, at, dock) && v.currency->Need() > 0) {
      bool targetOpen = true;
      for (const game::GateSystem* g : v.gates) targetOpen = targetOpen && (!g->TargetMode() || g->Exploded());
      if (targetOpen) {
        go(dock);
        return goal;
      }
    }
  }

  // A patch of land to lay: stand where it shows and tap its free sides.
  const LandStep land = NextLandStep(engine, *v.player);
  if (land.kind == LandStep::kTap) {
    goal.tap = true;
    goal.tapAt = land.tap;
    return goal;
  }
  if (land.kind == LandStep::kWalk) {
    go(land.walk);
    return goal;
  }

  // A tool lying in the level comes first: without it nothing is collected.
  Vec3 tool;
  if (LyingTool(scene, *v.player, tool)) {
    go(tool);
    goal.move = true;
    NoteProgress(engine, at, goal.point);
    return goal;
  }

  // Unload when full, or when nothing is left to take.
  Vec3 pickup;
  bool anything = false;
  if (Sweeping(*v.player)) {
    auto wanted = [&](const game::Piece& piece) { return WantsPiece(*v.player, piece); };
    // The clock runs only at the stain, not while the bot is off unloading.
    const game::Piece* stain = sweepPlan_.Next(scene, *v.player, now, wanted, true, 4);
    anything = stain != nullptr;
    if (stain) pickup = stain->transform().position();
  } else {
    anything = NearestPickup(v, at, skipPiece_, hasPickup_ ? &pickup_ : nullptr, pickup);
  }
  hasPickup_ = anything;
  if (anything) pickup_ = pickup;
  const int load = v.player->GetTotalSeeds();
  if (load > 0 && (!v.player->CountainerIsNotFull() || load >= v.player->Capacity() || !anything)) {
    if (game::Station* s = StationOf(v, game::StationMode::Collecter, at)) {
      goStation(*s);
      if (goal.move) NoteProgress(engine, at, goal.point);
      return goal;
    }
  }

  // The machines' errands: a station to buy at its pad, the idle machine to empty.
  auto reachable = [&](Vec3 p) { return Reachable(v, at, p); };
  if (machines::Errand e; machines_.Next(engine, scene, *v.currency, at, reachable, e)) {
    if (e.station) goStation(*e.station); else go(e.point);
    if (!goal.move && !e.press.empty() && Active(scene, e.panel)) goal.press = e.press;
    if (goal.move) NoteProgress(engine, at, goal.point);
    return goal;
  }

  // Buy an upgrade when one is affordable, keeping the gold a pad's station needs:
  // tool power first where pieces need it.
  const int gold = v.currency->Golds() - machines::PadReserve(scene, reachable);
  struct Upgrade {
    game::ParameterMode mode;
    const char* button;
  };
  const Upgrade power{game::ParameterMode::ToolPower, "Power"};
  const Upgrade capacity{game::ParameterMode::Capacity, "Capacity"};
  const Upgrade range{game::ParameterMode::ToolRange, "Range"};
  const bool heavy = HeavyPiecesAhead(v);
  const bool saveForPower =
      heavy && Quillfern::Utilities::SaveSystem(engine).GetParameterLevel(game::ParameterMode::ToolPower) < 1;
  // A wider blade sweeps more at each pass.
  const Upgrade order[] = {heavy ? power : Sweeping(*v.player) ? range : capacity,
                           heavy ? capacity : Sweeping(*v.player) ? capacity : range, heavy ? range : power};
  for (const Upgrade& u : order) {
    if (saveForPower && u.mode != game::ParameterMode::ToolPower) continue;
    if (gold < PriceOf(v, u.mode, engine)) continue;
    game::Station* s = StationOf(v, game::StationMode::Upgrade, at);
    if (!s) break;
    goStation(*s);
    if (!goal.move && Active(scene, "Hud/Safe/Dock/Upgrade")) goal.press = u.button;
    return goal;
  }

  // A build area: trash to the brick machine, bricks into the zones.
  if (auto build = NextBuildGoal(scene, at, [&](Vec3 a, Vec3 b) { return Reachable(v, a, b); })) {
    if (build->station)
      goStation(*build->station);
    else
      go(build->point);
    if (goal.move) NoteProgress(engine, at, goal.point);
    return goal;
  }

  // Pay a way gate with trash when there is enough.
  for (game::GateSystem* g : v.gates) {
    if (g->Exploded() || g->TargetMode() || g->StarMode() || g->EndMode()) continue;
    if (v.currency->Trashes() < g->Price()) continue;
    const Vec3 c = g->transform().position();
    const Vec3 front{c.x, 0, at.z < c.z ? c.z - 2.5f : c.z + 2.5f};
    go(front);
    if (!goal.move && Active(scene, "Hud/Safe/WayGatePanel")) goal.press = "PayWayGate";
    return goal;
  }

  // The garden's chores, between loads.
  Vec3 chore;
  if (gardenPlan_.Next(scene, *v.player, now, chore)) {
    go(chore);
    goal.move = true;
    NoteProgress(engine, at, goal.point);
    return goal;
  }

  if (anything) {
    go(pickup);
    goal.move = true;
    NoteProgress(engine, at, goal.point);
    return goal;
  }
  return goal;
}

// A leg that gets nowhere means something is in the way: step aside for a moment, as
// a person would, and try other pieces for a while.
void Autoplay::NoteProgress(eng::Engine& engine, Vec3 at, Vec3 toward) {
  const double now = engine.time().time;
  if (FlatDistance(at, legStart_) > 1.0f) {
    legStart_ = at;
    legTime_ = now;
    return;
  }
  if (now - legTime_ < kStuckAfter) return;
  skipPiece_ = (skipPiece_ + 3) % 12;
  hasPickup_ = false;
  const Vec3 ahead = toward - at;
  const float length = std::max(FlatDistance(toward, at), 1e-3f);
  detourSide_ = -detourSide_;
  detourPoint_ = at + Vec3(-ahead.z, 0, ahead.x) * (detourSide_ * 2.5f / length) - ahead * (1.0f / length);
  detourUntil_ = now + kDetour;
  legStart_ = at;
  legTime_ = now;
}

void Autoplay::Steer(eng::Engine& engine, eng::InputFrame& input, const Goal& goal) {
  eng::Scene& scene = engine.activeScene();
  auto* player = scene.FindObjectOfType<PlayerSystem::Player>();
  if (!player) return;
  const Vec3 at = player->transform().position();
  eng::Vec2 dir{goal.point.x - at.x, goal.point.z - at.z};
  const float length = std::hypot(dir.x, dir.y);
  if (length < 1e-3f) {
    Release(input);
    return;
  }
  dir /= length;
  // Screen y grows downward; the camera looks along +z, so forward is up the screen.
  const eng::Vec2 thumb{anchor_.x + dir.x * kThumbReach, anchor_.y - dir.y * kThumbReach};
  if (!held_) {
    // The thumb goes down once; the drag stays relative to where it landed.
    anchor_ = {anchorX * static_cast<float>(engine.screen().width), anchorY * static_cast<float>(engine.screen().height)};
    input.pointer.down = true;
    input.pointer.held = true;
    input.pointer.position = anchor_;
    held_ = true;
    return;
  }
  input.pointer.held = true;
  input.pointer.position = thumb;
}

// The thumb lifts, then taps: down and up in one frame, a pause between taps.
void Autoplay::Tap(eng::Engine& engine, eng::InputFrame& input, eng::Vec2 at) {
  if (held_) {
    Release(input);
    pressTime_ = engine.time().time;
    return;
  }
  if (engine.time().time - pressTime_ < kPressPause) return;
  input.pointer.down = true;
  input.pointer.up = true;
  input.pointer.position = at;
  pressTime_ = engine.time().time;
}

void Autoplay::Release(eng::InputFrame& input) {
  if (!held_) return;
  input.pointer.up = true;
  input.pointer.held = false;
  held_ = false;
}

}  // namespace tidy
