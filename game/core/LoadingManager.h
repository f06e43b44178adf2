// Which level scene follows the current one. Scene 0 is start-up; the levels are
// played in list order once, then at random, never the active one twice in a row.
#pragma once
#include "game/core/SaveSystem.h"

namespace eng {
class Engine;
}

namespace Quillfern::Managers {

class LoadingManager {
 public:
  // Scene index of the first level; added to the saved level counter.
  static constexpr int startLevel = 1;

  // The scene index of the next level to play.
  static int GetLevel(eng::Engine& engine);
  // A random level scene other than the active one. Lists too short for that give
  // the only level there is; a list without levels gives 0.
  static int RandomLevel(eng::Engine& engine);
  // Counts the finished level and loads the next one.
  static void NextScene(eng::Engine& engine);
  // Loads the active scene again from its start; the counter stays. From a success
  // panel it is a replay of that level (see SaveSystem::SetReplaying).
  static void Retry(eng::Engine& engine);
  // The active level is finished (its success panel is up): what was paid for on it is
  // forgotten, the island's figures join the player's totals, and a restart from here
  // goes on to the next level.
  static void FinishLevel(eng::Engine& engine, const Utilities::SaveSystem::Totals& island);
  // Every level of the list has been played: the ones that follow are drawn at random.
  static bool PlayingRandomLevels(eng::Engine& engine);
  // The level start-up loads: the one being played when the program stopped, which for
  // a level drawn at random is the one drawn, not a new draw.
  static int LevelToResume(eng::Engine& engine);

 private:
  // A level about to be loaded; a random one is remembered until the next is chosen.
  static int Chosen(eng::Engine& engine, int scene);
};

}  // namespace Quillfern::Managers
