/*
 * Enabling the component seeds the generator and starts Vanish, which waits, shrinks and finally
 * destroys the whole game object, not just this component.
 */
#include "game/camera/SefDestruction.h"

#include "engine/core/Engine.h"
#include "game/camera/AmbientRandom.h"

namespace game {

void SefDestruction::OnEnable() {
  random_.Seed(AmbientSeed(*this));
  StartRoutine(Vanish());
}

eng::Routine SefDestruction::Vanish() {
  co_await eng::WaitSeconds(Uniform(random_, life));
  float timer = 0;
  // Read after the wait, so the shrink starts from the scale the object has by then.
  const eng::Vec3 scale0 = transform().localScale();
  while (timer < 1) {
    const float dt = time().deltaTime;
    timer += dt * kShrinkRate;
    const eng::Vec3 at = transform().position();
    // Sinks about one unit in total, as timer climbs to 1 at the same rate.
    transform().SetPosition(eng::MoveTowards(at, at - eng::vec3::Up, dt * kShrinkRate));
    transform().SetLocalScale(eng::Lerp(scale0, eng::vec3::Zero, timer));
    co_await eng::NextFrame();
  }
  gameObject().scene().Destroy(&gameObject());
}

}  // namespace game
