#include "engine/anim/AnimModule.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"

namespace eng {
void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<Animator>("Animator"); }
void InstallAnim(Engine& engine) {
  RegisterAnimComponents(engine.registry());
  AnimationPhase(engine);
}
}  // namespace eng
