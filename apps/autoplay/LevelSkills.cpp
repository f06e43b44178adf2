#include "apps/autoplay/LevelSkills.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/core/Scene.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/progression/DirtCleaner.h"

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
      return player.currentCurrencyMode == GameplayMode::Vacume;
    case GameplayMode::Dirt:
      return Sweeping(player);
    default:
      return false;
  }
}

namespace {
constexpr float kPatch = 3.5f;  // the patch: sides this near the first tile on both axes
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
}  // namespace

LandStep NextLandStep(eng::Engine& engine, const PlayerSystem::Player& player) {
  LandStep step;
  auto* creator = engine.activeScene().FindObjectOfType<LandSystem::LandCreator>();
  const eng::Camera* camera = eng::MainCamera(engine);
  if (!creator || !camera || creator->AllLands().empty() || !creator->AllLands().front()) return step;
  const Vec3 origin = creator->AllLands().front()->RestPosition();
  const LandSystem::LandParts* offScreen = nullptr;
  for (const auto& land : creator->AllLands()) {
    if (!land) continue;
    for (const auto& part : land->AllParts()) {
      if (!part || part->Busy() || !part->button || !part->button->activeInHierarchy()) continue;
      if (!InPatch(part->RestPosition(), origin)) continue;
      if (!offScreen) offScreen = part.get();
      const Vec3 screen = camera->WorldToScreenPoint(part->button->transform().position());
      if (!ClearOnScreen(engine, screen)) continue;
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
constexpr double kGiveUpOnStain = 6;  // seconds spent close by without sweeping it
constexpr float kCloseBy = 4;
}

bool SweepPlan::Next(eng::Scene& scene, const PlayerSystem::Player& player, double now, Vec3& to) {
  const Vec3 at = player.transform().position();
  bool targetLeft = false;
  const game::Piece* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const game::Spawner* spawner : scene.FindObjectsOfType<game::Spawner>())
    for (const game::Piece* piece : spawner->Pieces()) {
      if (!piece || !WantsPiece(player, *piece) || passed_.contains(piece)) continue;
      if (piece == target_) targetLeft = true;
      const float d = eng::Distance(piece->transform().position(), at);
      if (d < best) best = d, nearest = piece;
    }
  if (targetLeft && now - since_ > kGiveUpOnStain) {
    passed_.insert(target_);
    targetLeft = false;
  }
  if (!targetLeft) {
    if (!nearest) {
      // Only stains passed over are left: try them again.
      const bool retry = !passed_.empty();
      passed_.clear();
      target_ = nullptr;
      return retry && Next(scene, player, now, to);
    }
    target_ = nearest;
    since_ = now;
  }
  to = target_->transform().position();
  // The clock runs only while the bot is at the stain, not while it is off unloading.
  if (eng::Distance(to, at) > kCloseBy) since_ = now;
  return true;
}

}  // namespace tidy
