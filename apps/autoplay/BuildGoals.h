// The bot's part of a level with a build area: gather trash, carry it to the brick
// machine, wait for the bricks, and stand in the build zones until they are complete.
// Like the rest of the bot it only chooses where to walk; the game does the rest.
#pragma once
#include <functional>
#include <optional>

#include "engine/core/Math.h"

namespace eng {
class Scene;
}
namespace game {
class Station;
}

namespace tidy {

struct BuildGoal {
  eng::Vec3 point{0};                      // where to go and stand
  const game::Station* station = nullptr;  // set when the point is this station's pad
};

// Whether no closed gate lies between two points.
using ReachableFn = std::function<bool(eng::Vec3 from, eng::Vec3 to)>;

// Where to go next for the build area; once all of it is built, where the bot stands
// (here) until the end gate opens. Nothing when the level has no build area, its end
// gate is open, or nothing of it can be reached yet.
std::optional<BuildGoal> NextBuildGoal(eng::Scene& scene, eng::Vec3 at, const ReachableFn& reachable);

// The build area's completion show has begun and not yet ended: a person watches it.
bool CompletionShowPlaying(eng::Scene& scene);

}  // namespace tidy
