// The completion show of a build area: hidden from the start of the level until every
// zone is complete. Then a group appears at once, the finishing objects drop into place
// one after the other, trees rise spinning out of the ground, plants unfold and grow,
// and last the celebration comes on. Each object starts 0.1 s after the one before.
#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Reflect.h"

namespace CreateSystem {

class CreateComplementary : public eng::Component {
 public:
  static constexpr float kStartDelay = 0.7f;
  static constexpr float kNextObject = 0.1f;

  float speed = 5;                                            // a finishing object's drop
  float growSpeed = 1;                                        // a tree's rise and a plant's growth
  eng::Curve interpolation = eng::Curve::Linear(0, 0, 1, 1);  // easing of every movement
  std::vector<eng::Ref<eng::Transform>> completingObjects;    // dropped in from above
  std::vector<eng::Ref<eng::Transform>> plants;               // unfolded and grown
  std::vector<eng::Ref<eng::Transform>> trees;                // raised while spinning
  eng::Ref<eng::GameObject> celebrationEffect;                // on at the end
  std::vector<eng::Ref<eng::GameObject>> justApearedList;     // shown at once at the beginning

  static void Fields(eng::FieldList<CreateComplementary>& f);

  void Start() override;

  void Complete();
  bool Started() const { return started; }
  bool Celebrating() const { return celebrationEffect && celebrationEffect->activeSelf(); }

 private:
  eng::Routine CompleteRoutine();
  eng::Routine MoveRoutine(eng::Ref<eng::Transform> wood);
  eng::Routine TreeRoutine(eng::Ref<eng::Transform> wood);
  eng::Routine BarkRoutine(eng::Ref<eng::Transform> wood);
  float Ease(float timer) const { return interpolation.Evaluate(eng::Clamp01(timer)); }

  bool started = false;
};

}  // namespace CreateSystem
