// What the bot knows of the levels beyond vacuuming: picking a tool up where it lies,
// sweeping with the sweeper, and which pieces are worth walking to for the way the
// character collects now. Plain functions of the scene, so Autoplay's Decide stays short.
#pragma once
#include <functional>
#include <string>
#include <unordered_set>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class Scene;
}  // namespace eng
namespace game {
class Piece;
}
namespace PlayerSystem {
class Player;
}

namespace tidy {

// The sweeper the character has armed, or nullptr.
bool Sweeping(const PlayerSystem::Player& player);

// A tool lying in the level worth fetching: the character holds none yet.
bool LyingTool(eng::Scene& scene, const PlayerSystem::Player& player, eng::Vec3& at);

// Whether walking to the piece takes it: litter always, stains once the sweeper is armed.
bool WantsPiece(const PlayerSystem::Player& player, const game::Piece& piece);

// The land grid: the bot fills the patch round the first tile, tapping the buttons of
// its free sides on screen, and walks up to the patch when none is in view.
struct LandStep {
  enum Kind { kNone, kTap, kWalk } kind = kNone;
  eng::Vec2 tap{0};   // screen point of the button
  eng::Vec3 walk{0};  // where to stand
};
LandStep NextLandStep(eng::Engine& engine, const PlayerSystem::Player& player);

// The piece the bot goes for next, among those a test accepts. A narrow tool (the
// sweeper's blade, a push) needs the bot to keep to one piece until it is taken rather
// than turn to whichever is nearest each frame; a piece it cannot get at in a few seconds
// is passed over, and with `retry` tried again once nothing else is left. The clock runs
// only while the bot is within `closeBy` of the piece.
class PiecePlan {
 public:
  using Wanted = std::function<bool(const game::Piece&)>;
  // The piece to go for, or nullptr when none is left.
  const game::Piece* Next(eng::Scene& scene, const PlayerSystem::Player& player, double now, const Wanted& wanted,
                          bool retry, float closeBy);

 private:
  const game::Piece* target_ = nullptr;
  double since_ = 0;
  std::unordered_set<const game::Piece*> passed_;
};

// The garden island's chores: planting the seeds the character carries into the bed's
// spots, and pushing crates off the yard's open shore (walking at them from inland).
class GardenPlan {
 public:
  bool Next(eng::Scene& scene, const PlayerSystem::Player& player, double now, eng::Vec3& to);

 private:
  PiecePlan pushes_;
};

}  // namespace tidy
