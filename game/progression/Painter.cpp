/*
 * Runs the bench from Update, which refreshes the frame rate at intervals and moves the ground to
 * match the slider on each frame; the reset operations are offered by name through Methods.
 */
#include "game/progression/Painter.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr float kResetShown = 0.1f;
}

void Painter::Fields(eng::FieldList<Painter>& f) {
  TIDY_FIELD(f, fpsDisplay);
  TIDY_FIELD(f, slider);
  TIDY_FIELD(f, range);
  TIDY_FIELD(f, brush);
  TIDY_FIELD(f, resetterObject);
  TIDY_FIELD(f, ground);
  TIDY_FIELD(f, delay);
  TIDY_FIELD(f, timer);
  TIDY_FIELD(f, oldPos);
  TIDY_FIELD(f, multiplier);
}

void Painter::Methods(eng::MethodList<Painter>& m) {
  m("ResetScene", &Painter::ResetScene)("ResetAll", &Painter::ResetAll)("Create", &Painter::Create);
}

void Painter::Start() {
  engine().time().targetFrameRate = 60;
  if (resetterObject) resetterObject->SetActive(false);
}

void Painter::Update() {
  timer += time().deltaTime;
  if (timer > delay) {
    const float frame = time().unscaledDeltaTime;
    // A single frame's unscaled time gives the figure, so 0.016 s shows as 62; the check on frame
    // avoids dividing by zero.
    if (fpsDisplay && frame > 0) fpsDisplay->SetText(std::to_string(static_cast<int>(1 / frame)));
    timer = 0;
  }
  if (ground && slider) {
    eng::Transform& t = ground->transform();
    const eng::Vec3 p = t.position();
    // With multiplier 1, slider values 0, 0.5 and 1 put the ground at heights -0.1, 0.4 and 0.9.
    t.SetPosition({p.x, (slider->value - 0.5f) * multiplier + kGroundRest, p.z});
  }
}

void Painter::ResetScene() { engine().LoadScene(0); }

void Painter::ResetAll() { StartRoutine(Reset()); }

eng::Routine Painter::Reset() {
  if (resetterObject) resetterObject->SetActive(true);
  co_await eng::WaitSeconds(kResetShown);
  if (resetterObject) resetterObject->SetActive(false);
}

}  // namespace game
