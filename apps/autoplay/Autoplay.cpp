#include "apps/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "apps/autoplay/BuildGoals.h"
#include "apps/autoplay/LevelSkills.h"
#include "apps/autoplay/MachineGoals.h"
#include "apps/autoplay/Measures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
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

constexpr float kThumbReach = 100;   // pixels of drag: past the joystick's dead zone, inside its ring
constexpr float kArrived = 0.9f;     // close enough to a point to stop steering
constexpr float kSamePickup = 0.5f;  // a pulled piece creeps; this near, it is the same one
constexpr double kStuckAfter = 2.0;  // seconds on one leg without getting anywhere
constexpr double kDetour = 0.8;      // seconds of stepping aside
constexpr double kPressPause = 0.6;  // a person's pause before tapping a panel's button
constexpr double kContinuePause = 2.5;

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
  PlayerSystem::BoatSystem* boat = nullptr;
  machines::Reserved reserved;  // pieces left to the machines

  explicit View(eng::Scene& s) : scene(s) {
    player = s.FindObjectOfType<PlayerSystem::Player>();
    currency = s.FindObjectOfType<game::CurrencyManager>();
    if (auto* gm = s.FindObjectOfType<Quillfern::Managers::GameManager>()) settings = gm->GameSettings();
    gates = s.FindObjectsOfType<game::GateSystem>();
    stations = s.FindObjectsOfType<game::Station>();
    spawners = s.FindObjectsOfType<game::Spawner>();
    boat = s.FindObjectOfType<PlayerSystem::BoatSystem>();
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

// Whether the level holds pieces heavier than the tool pulls in at once, here or past a
// gate: a person sees them and saves up for a stronger tool.
bool HeavyPiecesAhead(const View& v) {
  const float power = v.player->ToolPower();
  for (const game::Spawner* s : v.spawners)
    for (const game::Piece* piece : s->Pieces())
      if (piece && piece->Mode() == game::GameplayMode::Vacume && piece->Level() > power && !v.reserved.Has(*s, *piece))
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

struct Autoplay::Turn {
  eng::Engine& engine;
  eng::Scene& scene;
  View v;
  double now;
  Vec3 at;
  // The pickup in sight, chosen before the collector is thought of: walked to last.
  bool anything = false;
  Vec3 pickup{0};

  explicit Turn(eng::Engine& e)
      : engine(e),
        scene(e.activeScene()),
        v(e.activeScene()),
        now(e.time().time),
        at(v.player ? v.player->transform().position() : Vec3(0)) {}

  // Toward a point by the way through the gates; moving until it is reached.
  Goal Go(Vec3 to) const {
    Goal goal;
    goal.move = FlatDistance(at, to) > kArrived;
    goal.point = Waypoint(v, at, to);
    return goal;
  }
  Goal GoStation(const game::Station& s) const {
    Goal goal = Go(s.transform().position());
    goal.point = Waypoint(v, at, StationWaypoint(s, at));
    return goal;
  }
  std::optional<Goal> Press(const char* button) const {
    Goal goal;
    goal.press = button;
    return goal;
  }
};

Autoplay::Goal Autoplay::Decide(eng::Engine& engine) {
  // The bot's priorities, first to last: the first rule with a goal has its way.
  static constexpr Rule kRules[] = {
      &Autoplay::GrantConsent,          // the phone's consent panel
      &Autoplay::CloseFinale,           // after the last island
      &Autoplay::AwaitPlayer,           // no level yet
      &Autoplay::ForgetLastLevel,       // decides nothing
      &Autoplay::ContinueAfterSuccess,  // the success panel
      &Autoplay::StayAboard,            // sailing, or no counters
      &Autoplay::FinishDetour,          // stepping round an obstacle
      &Autoplay::WatchCompletion,       // the landmarks' show
      &Autoplay::SailOff,               // the target gate is open
      &Autoplay::LayLand,               // a patch of land to buy
      &Autoplay::FetchTool,             // a tool lying in the level
      &Autoplay::SpotPickup,            // decides nothing
      &Autoplay::Unload,                // the tank is full, or nothing is left
      &Autoplay::RunMachineErrand,      // a pad to buy, an idle machine to empty
      &Autoplay::BuyUpgrade,            // an affordable upgrade
      &Autoplay::Build,                 // trash to bricks, bricks to landmarks
      &Autoplay::PayWayGate,            // enough trash for a way gate
      &Autoplay::TendGarden,            // the garden's chores
      &Autoplay::TakePickup,            // the pickup in sight
  };
  Turn turn(engine);
  for (Rule rule : kRules)
    if (std::optional<Goal> goal = (this->*rule)(turn)) return *goal;
  return {};
}

// A first start on a phone asks for consent before anything else.
std::optional<Autoplay::Goal> Autoplay::GrantConsent(Turn& t) {
  if (!ButtonShown(t.engine, "Allow")) return std::nullopt;
  return t.Press("Allow");
}

// The finale after the last island waits for a press.
std::optional<Autoplay::Goal> Autoplay::CloseFinale(Turn& t) {
  if (!ButtonShown(t.engine, "KeepTidying")) return std::nullopt;
  return t.Press("KeepTidying");
}

std::optional<Autoplay::Goal> Autoplay::AwaitPlayer(Turn& t) {
  if (t.v.player) return std::nullopt;
  return Goal{};
}

// A new level: the last one's plans and detours mean nothing here.
std::optional<Autoplay::Goal> Autoplay::ForgetLastLevel(Turn& t) {
  if (t.engine.sceneLoads() == sceneLoads_) return std::nullopt;
  sceneLoads_ = t.engine.sceneLoads();
  sweepPlan_ = {};
  gardenPlan_ = {};
  successTime_ = -1;
  legTime_ = t.now;
  legStart_ = t.at;
  skipPiece_ = 0;
  hasPickup_ = false;
  detourUntil_ = -1;
  return std::nullopt;
}

std::optional<Autoplay::Goal> Autoplay::ContinueAfterSuccess(Turn& t) {
  if (!Shown(t.scene, "Hud/Success")) return std::nullopt;
  if (successTime_ < 0) successTime_ = t.now;
  if (continueAfterSuccess && t.now - successTime_ > kContinuePause && ButtonShown(t.engine, "Continue"))
    return t.Press("Continue");
  return Goal{};
}

std::optional<Autoplay::Goal> Autoplay::StayAboard(Turn& t) {
  if (t.v.player->OnBoat() || !t.v.currency) return Goal{};
  return std::nullopt;
}

std::optional<Autoplay::Goal> Autoplay::FinishDetour(Turn& t) {
  if (t.now >= detourUntil_) return std::nullopt;
  Goal goal;
  goal.move = true;
  goal.point = detourPoint_;
  return goal;
}

// A person stops to watch the finished landmarks come alive.
std::optional<Autoplay::Goal> Autoplay::WatchCompletion(Turn& t) {
  if (!CompletionShowPlaying(t.scene)) return std::nullopt;
  return Goal{};
}

// Sail off once the way to the pier is open.
std::optional<Autoplay::Goal> Autoplay::SailOff(Turn& t) {
  if (!t.v.boat) return std::nullopt;
  const Vec3 dock = t.v.boat->transform().TransformPoint({0, 0, 5.7f});
  if (!Reachable(t.v, t.at, dock) || t.v.currency->Need() <= 0) return std::nullopt;
  for (const game::GateSystem* g : t.v.gates)
    if (g->TargetMode() && !g->Exploded()) return std::nullopt;
  return t.Go(dock);
}

// A patch of land to lay: stand where it shows and tap its free sides.
std::optional<Autoplay::Goal> Autoplay::LayLand(Turn& t) {
  const LandStep land = NextLandStep(t.engine, *t.v.player);
  if (land.kind == LandStep::kTap) {
    Goal goal;
    goal.tap = true;
    goal.tapAt = land.tap;
    return goal;
  }
  if (land.kind == LandStep::kWalk) return t.Go(land.walk);
  return std::nullopt;
}

// A tool lying in the level comes first: without it nothing is collected.
std::optional<Autoplay::Goal> Autoplay::FetchTool(Turn& t) {
  Vec3 tool;
  if (!LyingTool(t.scene, *t.v.player, tool)) return std::nullopt;
  return Walk(t, tool);
}

// Decides nothing: notes the pickup in sight for the rules below.
std::optional<Autoplay::Goal> Autoplay::SpotPickup(Turn& t) {
  const PlayerSystem::Player& player = *t.v.player;
  if (Sweeping(player)) {
    auto wanted = [&](const game::Piece& piece) { return WantsPiece(player, piece); };
    // The clock runs only at the stain, not while the bot is off unloading.
    const game::Piece* stain = sweepPlan_.Next(t.scene, player, t.now, wanted, true, 4);
    t.anything = stain != nullptr;
    if (stain) t.pickup = stain->transform().position();
  } else {
    t.anything = NearestPickup(t.v, t.at, skipPiece_, hasPickup_ ? &pickup_ : nullptr, t.pickup);
  }
  hasPickup_ = t.anything;
  if (t.anything) pickup_ = t.pickup;
  return std::nullopt;
}

// Unload when full, or when nothing is left to take.
std::optional<Autoplay::Goal> Autoplay::Unload(Turn& t) {
  const PlayerSystem::Player& player = *t.v.player;
  const int load = player.GetTotalSeeds();
  if (load <= 0 || (player.CountainerIsNotFull() && load < player.Capacity() && t.anything)) return std::nullopt;
  game::Station* s = StationOf(t.v, game::StationMode::Collecter, t.at);
  if (!s) return std::nullopt;
  return Noted(t, t.GoStation(*s));
}

// The machines' errands: a station to buy at its pad, the idle machine to empty.
std::optional<Autoplay::Goal> Autoplay::RunMachineErrand(Turn& t) {
  auto reachable = [&](Vec3 p) { return Reachable(t.v, t.at, p); };
  machines::Errand e;
  if (!machines_.Next(t.engine, t.scene, *t.v.currency, t.at, reachable, e)) return std::nullopt;
  Goal goal = e.station ? t.GoStation(*e.station) : t.Go(e.point);
  if (!goal.move && !e.press.empty() && Shown(t.scene, e.panel)) goal.press = e.press;
  return Noted(t, goal);
}

// Buy an upgrade when one is affordable, keeping the gold a pad's station needs:
// tool power first where pieces need it.
std::optional<Autoplay::Goal> Autoplay::BuyUpgrade(Turn& t) {
  auto reachable = [&](Vec3 p) { return Reachable(t.v, t.at, p); };
  const int gold = t.v.currency->Golds() - machines::PadReserve(t.scene, reachable);
  struct Upgrade {
    game::ParameterMode mode;
    const char* button;
  };
  const Upgrade power{game::ParameterMode::ToolPower, "Power"};
  const Upgrade capacity{game::ParameterMode::Capacity, "Capacity"};
  const Upgrade range{game::ParameterMode::ToolRange, "Range"};
  const bool heavy = HeavyPiecesAhead(t.v);
  const bool saveForPower =
      heavy && Quillfern::Utilities::SaveSystem(t.engine).GetParameterLevel(game::ParameterMode::ToolPower) < 1;
  // A wider blade sweeps more at each pass.
  const bool sweeping = Sweeping(*t.v.player);
  const Upgrade order[] = {heavy ? power : (sweeping ? range : capacity),
                           heavy ? capacity : (sweeping ? capacity : range), heavy ? range : power};
  for (const Upgrade& u : order) {
    if (saveForPower && u.mode != game::ParameterMode::ToolPower) continue;
    if (gold < PriceOf(t.engine, t.v.settings, u.mode)) continue;
    game::Station* s = StationOf(t.v, game::StationMode::Upgrade, t.at);
    if (!s) return std::nullopt;
    Goal goal = t.GoStation(*s);
    if (!goal.move && Shown(t.scene, "Hud/Safe/Dock/Upgrade")) goal.press = u.button;
    return goal;
  }
  return std::nullopt;
}

// A build area: trash to the brick machine, bricks into the zones.
std::optional<Autoplay::Goal> Autoplay::Build(Turn& t) {
  auto build = NextBuildGoal(t.scene, t.at, [&](Vec3 a, Vec3 b) { return Reachable(t.v, a, b); });
  if (!build) return std::nullopt;
  return Noted(t, build->station ? t.GoStation(*build->station) : t.Go(build->point));
}

// Pay a way gate with trash when there is enough.
std::optional<Autoplay::Goal> Autoplay::PayWayGate(Turn& t) {
  for (game::GateSystem* g : t.v.gates) {
    if (g->Exploded() || g->TargetMode() || g->StarMode() || g->EndMode()) continue;
    if (t.v.currency->Trashes() < g->Price()) continue;
    const Vec3 c = g->transform().position();
    Goal goal = t.Go({c.x, 0, t.at.z < c.z ? c.z - 2.5f : c.z + 2.5f});
    if (!goal.move && Shown(t.scene, "Hud/Safe/WayGatePanel")) goal.press = "PayWayGate";
    return goal;
  }
  return std::nullopt;
}

// The garden's chores, between loads.
std::optional<Autoplay::Goal> Autoplay::TendGarden(Turn& t) {
  Vec3 chore;
  if (!gardenPlan_.Next(t.scene, *t.v.player, t.now, chore)) return std::nullopt;
  return Walk(t, chore);
}

std::optional<Autoplay::Goal> Autoplay::TakePickup(Turn& t) {
  if (!t.anything) return std::nullopt;
  return Walk(t, t.pickup);
}

Autoplay::Goal Autoplay::Walk(const Turn& t, Vec3 to) {
  Goal goal = t.Go(to);
  goal.move = true;
  NoteProgress(t.engine, t.at, goal.point);
  return goal;
}

Autoplay::Goal Autoplay::Noted(const Turn& t, Goal goal) {
  if (goal.move) NoteProgress(t.engine, t.at, goal.point);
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
    anchor_ = {anchorX * static_cast<float>(engine.screen().width),
               anchorY * static_cast<float>(engine.screen().height)};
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
