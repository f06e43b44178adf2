// The small readings every goal of the bot makes: distances on the ground, what the
// HUD shows and what an upgrade costs.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "game/core/GameTypes.h"

namespace Quillfern::Utilities {
struct GameSettings;
}

namespace tidy {

// Distance across the ground: the island is flat where the bot walks.
float FlatDistance(eng::Vec3 a, eng::Vec3 b);

// Whether the object at the path is there and shown.
bool Shown(eng::Scene& scene, const std::string& path);

// An upgrade's next price; the largest int when it is at the top or has no settings,
// so no gold ever covers it.
int PriceOf(eng::Engine& engine, const Quillfern::Utilities::GameSettings* settings, game::ParameterMode mode);

}  // namespace tidy
