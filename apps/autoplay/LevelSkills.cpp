#include "apps/autoplay/LevelSkills.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"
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
