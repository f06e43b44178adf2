#include "engine/core/Reflect.h"
#include "game/feedback/BillboardSystem.h"
#include "game/feedback/PoolTweens.h"

namespace game {
void RegisterFeedbackComponents(eng::ComponentRegistry& registry) {
  registry.Register<PoolTweens>("PoolTweens");
  registry.Register<BillboardSystem>("BillboardSystem");
}
}  // namespace game
