// What the bot knows of the levels beyond vacuuming: picking a tool up where it lies,
// sweeping with the sweeper, and which pieces are worth walking to for the way the
// character collects now. Plain functions of the scene, so Autoplay's Decide stays short.
#pragma once
#include <unordered_set>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class Scene;
}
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

// Whether walking to the piece takes it, the way the character collects now.
bool WantsPiece(const PlayerSystem::Player& player, const game::Piece& piece);

// The land grid: the bot fills the patch round the first tile, tapping the buttons of
// its free sides on screen, and walks up to the patch when none is in view.
struct LandStep {
  enum Kind { kNone, kTap, kWalk } kind = kNone;
  eng::Vec2 tap{0};   // screen point of the button
  eng::Vec3 walk{0};  // where to stand
};
LandStep NextLandStep(eng::Engine& engine, const PlayerSystem::Player& player);

// The stain the bot sweeps next. The blade is narrow, so the bot keeps to one stain
// until it is swept rather than turning to whichever is nearest each frame; a stain it
// cannot get at in a few seconds is passed over for good.
class SweepPlan {
 public:
  // The point to walk to, or false when nothing is left to sweep.
  bool Next(eng::Scene& scene, const PlayerSystem::Player& player, double now, eng::Vec3& to);

 private:
  const game::Piece* target_ = nullptr;
  double since_ = 0;
  std::unordered_set<const game::Piece*> passed_;
};

}  // namespace tidy
