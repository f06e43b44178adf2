#include "game/feedback/TipTween.h"

namespace game {

constexpr float kTipRate = 3;  // a third of a second

eng::Routine TipTween(const eng::Time& time, eng::Ref<eng::GameObject> panel, eng::Curve curve, eng::Vec3 size,
                      bool show) {
  if (!panel) co_return;
  panel->SetActive(true);
  float t = 0;
  do {
    t += time.deltaTime * kTipRate;
    if (!panel) co_return;
    panel->transform().SetLocalScale(size * curve.Evaluate(show ? t : 1 - t));
    co_await eng::NextFrame();
  } while (t < 1);
  if (!show && panel) panel->SetActive(false);
}

}  // namespace game
