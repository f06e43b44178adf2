/*
 * Answers a press the player can't pay for with a sound, a vibration, a shake of the object and,
 * when an amount is missing, a message in place of the price. Both Refuse overloads pick the label
 * to write on and hand over to Begin, which runs Shake and ShowMissing as two independent
 * routines. They share the rest position, the saved price and two flags, so a new refusal can cut
 * off a running one and still know where the object stood.
 */
#include "game/ui/Refusal.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"
#include "game/core/Phrase.h"
#include "game/core/SaveSystem.h"
#include "game/services/GameSoundBank.h"
#include "game/services/GameSounds.h"
#include "game/services/Vibration.h"

namespace game {

// Repeated presses get the same component, which is what lets the saved position and running
// routines carry over from one refusal to the next.
Refusal& Refusal::On(eng::GameObject& button) {
  if (auto* refusal = button.GetComponent<Refusal>()) return *refusal;
  return *button.AddComponent<Refusal>();
}

std::string Refusal::MissingText(int missing) const { return Phrase(engine(), "panel.missing", {{"count", missing}}); }

void Refusal::Refuse(eng::Text* priceLabel, int short_) {
  // The saved price belongs to one label, so a different label clears the flag and Begin reads its
  // text afresh.
  if (screenLabel.get() != priceLabel) showingMissing = false;
  screenLabel = priceLabel;
  worldLabel.reset();
  Begin(short_);
}

void Refusal::Refuse(eng::TextLabel* priceLabel, int short_) {
  if (worldLabel.get() != priceLabel) showingMissing = false;
  worldLabel = priceLabel;
  screenLabel.reset();
  Begin(short_);
}

void Refusal::Begin(int short_) {
  GameSounds::Play(sounds::Refused);
  Quillfern::Managers::Vibration::Request(ImpactType::Rigid);
  if (shakeRoutine) StopRoutine(shakeRoutine);
  // A shake stopped midway leaves shaking set and the object off centre. Measuring rest then would
  // make quick presses walk the button sideways.
  if (!shaking) rest = Position();
  // With reduce motion the sound, the pulse and the missing price say no on their own.
  if (Quillfern::Utilities::SaveSystem(engine()).ReduceMotion()) {
    Place(rest);
    shaking = false;
  } else {
    shakeRoutine = StartRoutine(Shake());
  }
  // With nothing missing, the refusal is sound, vibration and shake alone, and the label is left
  // untouched.
  if (short_ <= 0) return;
  // A refusal during another keeps the price from before the first.
  if (!showingMissing) price = ReadLabel();
  missing = MissingText(short_);
  if (missingRoutine) StopRoutine(missingRoutine);
  missingRoutine = StartRoutine(ShowMissing());
}

// Three swings left and right, dying away.
eng::Routine Refusal::Shake() {
  shaking = true;
  // The two amplitudes are in different units, because Place moves a RectTransform on the canvas
  // and other objects in local space.
  const float amplitude = gameObject().GetComponent<eng::RectTransform>() ? kShakeCanvas : kShakeWorld;
  // Unscaled time keeps the shake running at its normal speed when game time is slowed or stopped.
  for (float t = 0; t < kShakeSeconds; t += time().unscaledDeltaTime) {
    // The sine makes three full periods while the second factor falls from 1 to 0. A twelfth of
    // the way in, the swing is 1 * 11/12 of the amplitude; a quarter in, it is -1 * 3/4.
    const float swing = std::sin(t / kShakeSeconds * 6 * std::numbers::pi_v<float>) * (1 - t / kShakeSeconds) * amplitude;
    Place(rest + eng::Vec3(swing, 0, 0));
    co_await eng::NextFrame();
  }
  // The last frame drawn in the loop is usually still a little off centre, so the exact position
  // is put back before shaking is cleared.
  Place(rest);
  shaking = false;
}

eng::Routine Refusal::ShowMissing() {
  showingMissing = true;
  WriteLabel(missing);
  // What is missing reads plainly: a struck-through "18 more" says the opposite.
  const bool struck = screenLabel && screenLabel->Strikethrough();
  if (struck) screenLabel->SetStrikethrough(false);
  co_await eng::WaitSeconds(kMissingSeconds);
  // A price rewritten meanwhile (a purchase, a refresh) stays, with its own style.
  if (ReadLabel() == missing) {
    WriteLabel(price);
    if (struck && screenLabel) screenLabel->SetStrikethrough(true);
  }
  showingMissing = false;
}

void Refusal::WriteLabel(const std::string& text) {
  if (screenLabel) screenLabel->SetText(text);
  if (worldLabel) worldLabel->SetText(text);
}

// At most one reference is set, as each Refuse resets the other. With neither, the empty result
// differs from any real message, so ShowMissing writes nothing back.
std::string Refusal::ReadLabel() const {
  if (screenLabel) return screenLabel->text;
  if (worldLabel) return worldLabel->text;
  return {};
}

// Must read the same property that Place writes, or the shake would start from the wrong spot.
eng::Vec3 Refusal::Position() const {
  if (auto* rect = gameObject().GetComponent<eng::RectTransform>()) return {rect->anchoredPosition, 0};
  return transform().localPosition();
}

void Refusal::Place(eng::Vec3 position) {
  if (auto* rect = gameObject().GetComponent<eng::RectTransform>()) {
    rect->anchoredPosition = {position.x, position.y};
    return;
  }
  transform().SetLocalPosition(position);
}

}  // namespace game
