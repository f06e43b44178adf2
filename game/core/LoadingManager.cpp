#include "game/core/LoadingManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/core/SaveSystem.h"

namespace Quillfern::Managers {

int LoadingManager::GetLevel(eng::Engine& engine) {
  Utilities::SaveSystem save(engine);
  const int scenes = engine.sceneCount();
  if (!save.GetAllGamesPlayed(scenes)) {
    const int next = save.GetLevel() + startLevel;
    if (next < scenes) return next;
    save.SetAllGamesPlayed(scenes);
  }
  return RandomLevel(engine);
}

int LoadingManager::RandomLevel(eng::Engine& engine) {
  const int scenes = engine.sceneCount();
  const int active = engine.activeSceneIndex();
  if (scenes < 2) return 0;
  if (scenes == 2) return 1;
  eng::Random& random = engine.random();
  const int drawn = random.Range(1, scenes);
  if (drawn != active) return drawn;
  // Redraws come from 2 up, skipping the active scene without drawing it again.
  if (active < 2) return random.Range(2, scenes);
  if (scenes == 3) return 1;
  const int redrawn = random.Range(2, scenes - 1);
  // With 5 scenes and scene 3 active the redraw gives 2 or 3, and 3 moves up to 4, so the active
  // scene cannot come out.
  return redrawn >= active ? redrawn + 1 : redrawn;
}

void LoadingManager::NextScene(eng::Engine& engine) {
  Utilities::SaveSystem(engine).NextLevel();
  const int index = Chosen(engine, GetLevel(engine));
  engine.log().Info("Level To Load ? " + std::to_string(index));
  engine.LoadScene(index);
}

// A retry from the success panel replays the island: a restart during it comes back to
// it rather than moving on.
void LoadingManager::Retry(eng::Engine& engine) {
  Utilities::SaveSystem save(engine);
  if (save.LevelFinished()) save.SetReplaying();
  engine.LoadScene(engine.activeSceneName());
}

// A replay adds its litter, gold and time, but the island and its landmarks were
// counted at the first finish.
void LoadingManager::FinishLevel(eng::Engine& engine, const Utilities::SaveSystem::Totals& island) {
  Utilities::SaveSystem save(engine);
  save.ForgetIsland(engine.activeSceneName());
  Utilities::SaveSystem::Totals added = island;
  if (save.Replaying()) added.islands = added.landmarks = 0;
  save.AddToTotals(added);
  save.SetLevelFinished();
}

int LoadingManager::LevelToResume(eng::Engine& engine) {
  Utilities::SaveSystem save(engine);
  if (save.LevelFinished()) save.NextLevel();
  const int drawn = save.RandomLevel();
  if (PlayingRandomLevels(engine) && drawn >= 1 && drawn < engine.sceneCount()) return drawn;
  return Chosen(engine, GetLevel(engine));
}

int LoadingManager::Chosen(eng::Engine& engine, int scene) {
  if (PlayingRandomLevels(engine)) Utilities::SaveSystem(engine).SetRandomLevel(scene);
  return scene;
}

bool LoadingManager::PlayingRandomLevels(eng::Engine& engine) {
  return Utilities::SaveSystem(engine).GetAllGamesPlayed(engine.sceneCount());
}

}  // namespace Quillfern::Managers
