/*
 * Spawns copies of a template on a timer and removes each after its lifetime. Start launches
 * Scatter, which starts a separate RemoveLater routine per copy, so with the default values all
 * three copies exist before the first is removed.
 */
#include "engine/platform/headless/SampleScatter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/SampleEvents.h"

namespace eng {

void SampleScatter::Start() {
  if (!templateObject) {
    log().Warning(name() + " has no template to copy");
    return;
  }
  StartRoutine(Scatter());
}

Routine SampleScatter::Scatter() {
  for (int i = 0; i < count; ++i) {
    // Checked again for each copy, since the template can go away during a wait.
    if (!templateObject) co_return;
    Vec3 at = transform().position() + Vec3(random().Range(-radius, radius), 0, random().Range(-radius, radius));
    GameObject* copy = gameObject().scene().Instantiate(*templateObject, at, Identity());
    copy->SetName(templateObject->name() + " " + std::to_string(i + 1));
    SampleEvents::spawned.Raise(copy, at);
    StartRoutine(RemoveLater(copy));
    co_await WaitSeconds(every);
  }
}

Routine SampleScatter::RemoveLater(Ref<GameObject> copy) {
  co_await WaitSeconds(lifetime);
  // If the copy went away during the wait, no removed event is raised.
  if (!copy) co_return;
  SampleEvents::removed.Raise(copy.get());
  copy->scene().Destroy(copy.get());
}

}  // namespace eng
