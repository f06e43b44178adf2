/*
 * Turns a load into a fraction of its capacity, kept in size, and shows it through the bars, the
 * filler's height and an animation. Comparing with the previous amount decides whether a change
 * flashes as growth or as shrinkage. The flash is a routine that tints the filler briefly, then
 * settles it on the gradient's colour for the load.
 */
#include "game/player/Countainer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/SaveSystem.h"

namespace PlayerSystem {

using eng::Color;

namespace {
constexpr float kFlashShare = 0.4f;  // how far the flash colour leans to the gradient
constexpr float kFlashSeconds = 0.1f;
constexpr Color kShrinkFlash{0, 1, 0, 1};
}  // namespace

void Countainer::Fields(eng::FieldList<Countainer>& f) {
  TIDY_FIELD(f, scaler);
  TIDY_FIELD(f, fillerRenderer);
  TIDY_FIELD(f, fillBar);
  TIDY_FIELD(f, fillGradient);
  TIDY_FIELD(f, emission);
  TIDY_FIELD(f, anim);
  TIDY_FIELD(f, mainAnim);
}

void Countainer::SetCountainer(int amount, int max) {
  // 0 / 0 has no fraction: an empty display rather than a broken one.
  const float fraction = static_cast<float>(amount) / static_cast<float>(max);
  // A load without capacity, such as 5 / 0, divides to infinity and clamps to 1, so it shows as
  // full.
  size = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
  for (auto& bar : fillBar)
    if (bar) bar->SetFillAmount(size);
  // Compares with the amount shown before, which is why that is stored last; an unchanged amount
  // still pulses but does not flash.
  if (amount > prevoiousAmount) Flash(true);
  if (amount < prevoiousAmount) Flash(false);
  const float height = size * 100;
  if (scaler) scaler->SetLocalScale({1, std::isfinite(height) ? height : 0.0f, 1});
  if (anim) anim->SetTrigger(height >= 100 ? "Full" : "Pulse");
  prevoiousAmount = amount;
}

eng::Vec3 Countainer::Head() const {
  if (!fillBar.empty() && fillBar.front()) return fillBar.front()->transform().position();
  return transform().position();
}

void Countainer::Feedback() { Flash(true); }

void Countainer::Flash(bool up) {
  // A container on a switched-off machine changes its numbers without a show.
  if (isActiveAndEnabled()) StartRoutine(FeedbackRoutine(up));
}

eng::Routine Countainer::FeedbackRoutine(bool up) {
  if (mainAnim) mainAnim->SetTrigger("Feedback");
  const Color rest = fillGradient.Evaluate(size);
  // Reduce motion spares the player the flash; the fill still changes colour.
  const bool calm = Quillfern::Utilities::SaveSystem(engine()).ReduceMotion();
  if (eng::MeshRenderer* filler = fillerRenderer.get(); filler && !calm) {
    // Growth over a red rest colour gives (1, 0.6, 0.6): white moved 0.4 of the way to red.
    const Color flash = eng::Lerp(up ? Color::White() : kShrinkFlash, rest, kFlashShare);
    filler->material().SetColor("_BaseColor", flash);
    filler->material().SetColor("_EmissionColor", flash);
  }
  co_await eng::WaitSeconds(kFlashSeconds);
  // Evaluated again because the load may have changed during the wait, so overlapping flashes also
  // settle on the current colour.
  const Color settled = fillGradient.Evaluate(size);
  if (eng::MeshRenderer* filler = fillerRenderer.get()) {
    filler->material().SetColor("_BaseColor", settled);
    filler->material().SetColor("_EmissionColor", eng::Lerp(Color::Black(), settled, emission));
  }
}

}  // namespace PlayerSystem
