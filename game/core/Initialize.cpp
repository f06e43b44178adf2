#include "game/core/Initialize.h"

#include "engine/core/Engine.h"
#include "game/core/LoadingManager.h"

namespace Quillfern::Initializer {

void Initialize::Start() {
  engine().time().targetFrameRate = kFrameRate;
  for (auto& manager : managers)
    if (manager) manager->Init();
  StartRoutine(LoadLevel());
}

// The saved counter means levels finished, so the level being played is the one after
// them (or the one drawn at random); a level finished but not yet left (quit on its
// success panel) counts as left, so it is not played again.
int Initialize::FirstScene(eng::Engine& engine) { return Managers::LoadingManager::LevelToResume(engine); }

eng::Routine Initialize::LoadLevel() {
  co_await eng::WaitSeconds(kLoadDelay);
  if (engine().sceneCount() < 2) {
    log().Error("The scene list has no level to load");
    co_return;
  }
  engine().LoadScene(FirstScene(engine()));
}

}  // namespace Quillfern::Initializer
