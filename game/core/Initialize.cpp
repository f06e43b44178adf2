#include "game/core/Initialize.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/LoadingManager.h"
#include "game/core/SaveSystem.h"

namespace Quillfern::Initializer {

void Initialize::Start() {
  engine().time().targetFrameRate = kFrameRate;
  for (auto& manager : managers)
    if (manager) manager->Init();
  StartRoutine(LoadLevel());
}

int Initialize::FirstScene(eng::Engine& engine) {
  const int level = Utilities::SaveSystem(engine).GetLevel();
  // A counter past the list (random levels have been played) names no scene: go on
  // with a random level, as finishing one would.
  if (level >= engine.sceneCount()) return Managers::LoadingManager::GetLevel(engine);
  return std::max(level, 1);
}

eng::Routine Initialize::LoadLevel() {
  co_await eng::WaitSeconds(kLoadDelay);
  if (engine().sceneCount() < 2) {
    log().Error("The scene list has no level to load");
    co_return;
  }
  engine().LoadScene(FirstScene(engine()));
}

}  // namespace Quillfern::Initializer
