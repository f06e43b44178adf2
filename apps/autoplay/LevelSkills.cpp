#include "apps/autoplay/LevelSkills.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/frame/CurrencyManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/CollectingZone.h"
#include "game/player/DirtCleaner.h"
#include "game/player/Player.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/ui/HudClearance.h"

namespace tidy {

using eng::Vec3;
using game::GameplayMode;

bool Sweeping(const PlayerSystem::Player& player) {
  const auto* sweeper = player.GetComponent<game::DirtCleaner>();
  return sweeper && sweeper->WithTool();
}

bool LyingTool(eng::Scene& scene, const PlayerSystem::Player& player, Vec3& at) {
  if (player.WithTool()) return false;
  const Vec3 from = player.transform().position();
  float best = std::numeric_limits<float>::max();
  for (eng::GameObject* tool : scene.FindGameObjectsWithTag("Tool")) {
    if (!tool->activeInHierarchy()) continue;
    const float d = eng::Distance(tool->transform().position(), from);
    if (d < best) best = d, at = tool->transform().position();
  }
  return best < std::numeric_limits<float>::max();
}

bool WantsPiece(const PlayerSystem::Player& player, const game::Piece& piece) {
  if (!piece.CanCollect() || !piece.gameObject().activeInHierarchy()) return false;
  switch (piece.Mode()) {
    case GameplayMode::Vacume:
      return true;  // even from inside a zone of another kind: the bot walks out of it
    case GameplayMode::Dirt:
      return Sweeping(player);
    default:
      return false;
  }
}

namespace {
constexpr float kPatch = 3.5f;           // the patch: sides this near the first tile on both axes
constexpr eng::Vec3 kLookout{0, 0, -4};  // where to stand for a button to show well on screen
// The part of the screen clear of the HUD's counters and panels, as fractions.
constexpr float kClearTop = 0.33f, kClearBottom = 0.78f, kClearSide = 0.08f;

bool InPatch(eng::Vec3 p, eng::Vec3 origin) {
  return std::abs(p.x - origin.x) < kPatch && std::abs(p.z - origin.z) < kPatch;
}

bool ClearOnScreen(const eng::Engine& engine, eng::Vec3 screen) {
  const float w = static_cast<float>(engine.screen().width), h = static_cast<float>(engine.screen().height);
  return screen.z > 0 && screen.x > w * kClearSide && screen.x < w * (1 - kClearSide) && screen.y > h * kClearTop &&
         screen.y < h * kClearBottom;
}
// The HUD covers the button: its surface is off and it takes no tap.
bool Covered(const eng::GameObject& button) {
  const auto* clearance = button.GetComponent<game::HudClearance>();
  return clearance && clearance->Covered();
}
}  // namespace

LandStep NextLandStep(eng::Engine& engine, const PlayerSystem::Player& player) {
  LandStep step;
  auto* creator = engine.activeScene().FindObjectOfType<LandSystem::LandCreator>();
  const eng::Camera* camera = eng::MainCamera(engine);
  if (!creator || !camera || creator->AllLands().empty() || !creator->AllLands().front()) return step;
  // A tile the gold can't pay for waits: sell first.
  const auto* currency = engine.activeScene().FindObjectOfType<game::CurrencyManager>();
  if (!currency || currency->Golds() < creator->NextPrice()) return step;
  const Vec3 origin = creator->AllLands().front()->RestPosition();
  const LandSystem::LandParts* offScreen = nullptr;
  for (const auto& land : creator->AllLands()) {
    if (!land) continue;
    for (const auto& part : land->AllParts()) {
      if (!part || part->Busy() || !part->button || !part->button->activeInHierarchy()) continue;
      if (!InPatch(part->RestPosition(), origin)) continue;
      if (!offScreen) offScreen = part.get();
      const Vec3 screen = camera->WorldToScreenPoint(part->button->transform().position());
      if (!ClearOnScreen(engine, screen) || Covered(*part->button)) continue;
      step.kind = LandStep::kTap;
      step.tap = {screen.x, screen.y};
      return step;
    }
  }
  if (offScreen) {
    step.kind = LandStep::kWalk;
    step.walk = offScreen->RestPosition() + kLookout;
  }
  return step;
}

namespace {
constexpr double kGiveUp = 6;  // seconds spent close by without taking the piece
}

const game::Piece* PiecePlan::Next(eng::Scene& scene, const PlayerSystem::Player& player, double now,
                                   const Wanted& wanted, bool retry, float closeBy) {
  const Vec3 at = player.transform().position();
  bool targetLeft = false;
  const game::Piece* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const game::Spawner* spawner : scene.FindObjectsOfType<game::Spawner>())
    for (const game::Piece* piece : spawner->Pieces()) {
      if (!piece || !wanted(*piece) || passed_.contains(piece)) continue;
      if (piece == target_) targetLeft = true;
      const float d = eng::Distance(piece->transform().position(), at);
      if (d < best) best = d, nearest = piece;
    }
  if (targetLeft && now - since_ > kGiveUp) {
    passed_.insert(target_);
    targetLeft = false;
  }
  if (!targetLeft) {
    target_ = nearest;
    since_ = now;
    if (!nearest && retry && !passed_.empty()) {
      // Only pieces passed over are left: try them again.
      passed_.clear();
      return Next(scene, player, now, wanted, false, closeBy);
    }
  }
  if (target_ && eng::Distance(target_->transform().position(), at) > closeBy) since_ = now;
  return target_;
}

namespace {
constexpr int kSeedsToPlant = 8;  // enough to be worth the walk to the bed
constexpr float kPushRunUp = 5;   // past the push's reach, so the walk up does not shove it aside

// The box of a collecting zone of this kind, if the level has one.
bool ZoneBounds(eng::Scene& scene, GameplayMode mode, eng::Bounds& bounds) {
  for (const auto* zone : scene.FindObjectsOfType<PlayerSystem::CollectingZone>())
    if (zone->mode == mode)
      if (const auto* volume = zone->GetComponent<eng::BoxCollider>()) {
        bounds = volume->bounds();
        return true;
      }
  return false;
}

bool Inside(const eng::Bounds& b, Vec3 p) { return p.x > b.min.x && p.x < b.max.x && p.z > b.min.z && p.z < b.max.z; }
}  // namespace

bool GardenPlan::Next(eng::Scene& scene, const PlayerSystem::Player& player, double now, Vec3& to) {
  const Vec3 at = player.transform().position();
  eng::Bounds bed, yard;
  if (player.Seeds() >= kSeedsToPlant && ZoneBounds(scene, GameplayMode::Plant, bed)) {
    float best = std::numeric_limits<float>::max();
    for (const game::Spawner* spawner : scene.FindObjectsOfType<game::Spawner>())
      for (const game::Piece* spot : spawner->Pieces())
        if (spot && spot->Mode() == GameplayMode::Plant && spot->CanCollect() &&
            Inside(bed, spot->transform().position()))
          if (const float d = eng::Distance(spot->transform().position(), at); d < best)
            best = d, to = spot->transform().position();
    if (best < std::numeric_limits<float>::max()) return true;
  }
  if (!ZoneBounds(scene, GameplayMode::Push, yard)) return false;
  // A crate still in the yard and on the ground; the yard's open side is its east.
  auto onYard = [&](const game::Piece& piece) {
    const Vec3 p = piece.transform().position();
    return piece.Mode() == GameplayMode::Push && piece.gameObject().activeInHierarchy() && p.y > -0.5f &&
           Inside(yard, p);
  };
  // Crates are chased from anywhere in the yard, so the clock always runs.
  const game::Piece* crate = pushes_.Next(scene, player, now, onYard, false, std::numeric_limits<float>::max());
  if (!crate) return false;
  const Vec3 c = crate->transform().position();
  // From inland: first get west of it, then walk through it towards the shore.
  to = at.x > c.x - 2 || std::abs(at.z - c.z) > 1.5f ? Vec3(c.x - kPushRunUp, 0, c.z) : Vec3(c.x + 2, 0, c.z);
  to.x = std::max(to.x, yard.min.x + 0.5f);
  return true;
}

}  // namespace tidy
