/*
 * Plays a staged reveal that brings objects from an offset start back to the place they were laid
 * out in. Start hides the objects; Complete launches one routine that walks the lists and starts a
 * separate animation routine per object, so the animations overlap. The three animated lists are
 * emptied on the way, so once the show is over nothing is left to animate.
 */
#include "game/progression/CreateComplementary.h"

#include "engine/core/Engine.h"

namespace CreateSystem {

using eng::Quat;
using eng::Ref;
using eng::Vec3;

namespace {
constexpr float kDropHeight = 2;    // finishing objects fall from this far above
constexpr float kTreeDepth = 7.1f;  // trees rise from this far below
constexpr float kTreeTurns = 6000;  // degrees of yaw a tree starts off by
constexpr float kPlantRoll = 4000;  // degrees about x a plant starts off by

void Show(eng::Transform& t, bool shown) { t.gameObject().SetActive(shown); }
}  // namespace

void CreateComplementary::Fields(eng::FieldList<CreateComplementary>& f) {
  TIDY_FIELD(f, speed);
  TIDY_FIELD(f, growSpeed);
  TIDY_FIELD(f, interpolation);
  TIDY_FIELD(f, completingObjects);
  TIDY_FIELD(f, plants);
  TIDY_FIELD(f, trees);
  TIDY_FIELD(f, celebrationEffect);
  TIDY_FIELD(f, justApearedList);
}

void CreateComplementary::Start() {
  for (auto* list : {&completingObjects, &plants, &trees})
    for (auto& object : *list)
      if (object) Show(*object, false);
  for (auto& object : justApearedList)
    if (object) object->SetActive(false);
  if (celebrationEffect) celebrationEffect->SetActive(false);
  // A rate of 0 or less would never finish its animation.
  if (speed <= 0) speed = 5;
  if (growSpeed <= 0) growSpeed = 1;
}

void CreateComplementary::Complete() { StartRoutine(CompleteRoutine()); }

eng::Routine CreateComplementary::CompleteRoutine() {
  started = true;
  co_await eng::WaitSeconds(kStartDelay);
  for (auto& object : justApearedList)
    if (object) object->SetActive(true);
  struct Step {
    std::vector<Ref<eng::Transform>>* list;
    eng::Routine (CreateComplementary::*routine)(Ref<eng::Transform>);
  };
  // The order of these entries is the order of the show.
  for (const Step& step :
       {Step{&completingObjects, &CreateComplementary::MoveRoutine}, Step{&trees, &CreateComplementary::TreeRoutine},
        Step{&plants, &CreateComplementary::BarkRoutine}}) {
    while (!step.list->empty()) {
      // Copied before pop_back destroys the list's element. Taking from the back means the last
      // entry of each list appears first.
      Ref<eng::Transform> object = step.list->back();
      step.list->pop_back();
      // An empty reference is skipped without a wait, so it leaves no gap in the rhythm.
      if (!object) continue;
      Show(*object, true);
      StartRoutine((this->*step.routine)(object));
      co_await eng::WaitSeconds(kNextObject);
    }
  }
  // Comes 0.1 s after the last object started, not after it finished: with growSpeed 1 a final
  // plant keeps growing for about 0.9 s more.
  if (celebrationEffect) celebrationEffect->SetActive(true);
}

eng::Routine CreateComplementary::MoveRoutine(Ref<eng::Transform> wood) {
  // Read when the drop begins rather than in Start, so a move made before then carries into the
  // target.
  const Vec3 end = wood->position();
  const Vec3 start = end + eng::vec3::Up * kDropHeight;
  float timer = 0;
  do {
    // At speed 5 the timer reaches 1 after about 0.2 s. The last step may overshoot 1, but Ease
    // clamps it.
    timer += time().deltaTime * speed;
    // The object may be destroyed while the routine waits for a frame, so it is tested after each
    // wait.
    if (!wood) co_return;
    wood->SetPosition(eng::Lerp(start, end, Ease(timer)));
    co_await eng::NextFrame();
  } while (timer < 1);
}

eng::Routine CreateComplementary::TreeRoutine(Ref<eng::Transform> wood) {
  const Vec3 end = wood->position();
  const Vec3 start = end - eng::vec3::Up * kTreeDepth;
  const Quat endR = wood->rotation();
  const Quat startR = eng::Euler(0, eng::EulerAngles(endR).y + kTreeTurns, 0);
  float timer = 0;
  do {
    timer += time().deltaTime * growSpeed;
    if (!wood) co_return;
    const float k = Ease(timer);
    wood->SetPosition(eng::Lerp(start, end, k));
    wood->SetRotation(eng::Slerp(startR, endR, k));
    co_await eng::NextFrame();
  } while (timer < 1);
}

eng::Routine CreateComplementary::BarkRoutine(Ref<eng::Transform> wood) {
  const Quat endR = wood->rotation();
  const Quat startR = eng::Euler(kPlantRoll, 0, 0);
  float timer = 0;
  do {
    timer += time().deltaTime * growSpeed;
    if (!wood) co_return;
    const float k = Ease(timer);
    wood->SetRotation(eng::Slerp(startR, endR, k));
    wood->SetLocalScale(eng::Lerp(eng::vec3::Zero, eng::vec3::One, k));
    co_await eng::NextFrame();
  } while (timer < 1);
}

}  // namespace CreateSystem
