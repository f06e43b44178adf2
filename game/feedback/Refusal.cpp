#include "game/feedback/Refusal.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"
#include "game/core/Phrase.h"
#include "game/core/SaveSystem.h"
#include "game/core/Vibration.h"
#include "game/services/GameSoundBank.h"
#include "game/services/GameSounds.h"

namespace game {

Refusal& Refusal::On(eng::GameObject& button) {
  if (auto* refusal = button.GetComponent<Refusal>()) return *refusal;
  return *button.AddComponent<Refusal>();
}

std::string Refusal::MissingText(int missing) const { return Phrase(engine(), "panel.missing", {{"count", missing}}); }

void Refusal::Refuse(eng::Text* priceLabel, int short_) {
  if (screenLabel.get() != priceLabel) LeaveLabel();
  screenLabel = priceLabel;
  worldLabel.reset();
  Begin(short_);
}

void Refusal::Refuse(eng::TextLabel* priceLabel, int short_) {
  if (worldLabel.get() != priceLabel) LeaveLabel();
  worldLabel = priceLabel;
  screenLabel.reset();
  Begin(short_);
}

// A panel closed mid-refusal opens again with its price, look and place as they were.
void Refusal::OnDisable() {
  LeaveLabel();
  if (shaking) Place(rest);
  shaking = false;
}

// Another label takes the refusal: the one flashing gets its price and look back first.
void Refusal::LeaveLabel() {
  if (!showingMissing) return;
  if (missingRoutine) StopRoutine(missingRoutine);
  missingRoutine = {};
  Restore(ReadLabel() == missing);
  showingMissing = false;
}

void Refusal::Begin(int short_) {
  GameSounds::Play(sounds::Refused);
  Quillfern::Managers::Vibration::Request(ImpactType::Rigid);
  if (shakeRoutine) StopRoutine(shakeRoutine);
  if (!shaking) rest = Position();
  // With reduce motion the sound, the pulse and the missing price say no on their own.
  if (Quillfern::Utilities::SaveSystem(engine()).ReduceMotion()) {
    Place(rest);
    shaking = false;
  } else {
    shakeRoutine = StartRoutine(Shake());
  }
  if (short_ <= 0) return;
  // A refusal during another keeps the price, and its look, from before the first.
  if (!showingMissing) {
    price = ReadLabel();
    look = ReadLook();
  }
  missing = MissingText(short_);
  if (missingRoutine) StopRoutine(missingRoutine);
  missingRoutine = StartRoutine(ShowMissing());
}

// Three swings left and right, dying away.
eng::Routine Refusal::Shake() {
  shaking = true;
  const float amplitude = gameObject().GetComponent<eng::RectTransform>() ? kShakeCanvas : kShakeWorld;
  for (float t = 0; t < kShakeSeconds; t += time().unscaledDeltaTime) {
    const float swing =
        std::sin(t / kShakeSeconds * 6 * std::numbers::pi_v<float>) * (1 - t / kShakeSeconds) * amplitude;
    Place(rest + eng::Vec3(swing, 0, 0));
    co_await eng::NextFrame();
  }
  Place(rest);
  shaking = false;
}

// The flash holds for the whole moment, so a still frame caught at any point of it reads
// the refusal. What others write meanwhile (a price recoloured as gold comes in) is kept
// for after it; a price rewritten (a purchase, a refresh) ends it.
eng::Routine Refusal::ShowMissing() {
  showingMissing = true;
  WriteLabel(missing);
  Flash();
  for (float t = 0; t < kMissingSeconds; t += time().deltaTime) {
    co_await eng::NextFrame();
    if (ReadLabel() != missing) break;
    KeepWritesOfOthers();
    Flash();
  }
  Restore(ReadLabel() == missing);
  showingMissing = false;
}

eng::Image* Refusal::Tag() const {
  if (!screenLabel) return nullptr;
  eng::Transform* parent = screenLabel->transform().parent();
  return parent ? parent->gameObject().GetComponent<eng::Image>() : nullptr;
}

Refusal::Look Refusal::ReadLook() const {
  Look now;
  if (screenLabel) {
    now.label = screenLabel->color;
    now.struck = screenLabel->Strikethrough();
    now.wrap = screenLabel->wrap;
    now.bestFit = screenLabel->bestFit;
  }
  if (worldLabel) now.label = worldLabel->color;
  if (const eng::Image* tag = Tag()) now.tag = tag->color;
  return now;
}

// White on red, struck through never ("18 more" struck says the opposite), on one line.
void Refusal::Flash() {
  if (screenLabel) {
    screenLabel->SetColor(kRefusedText);
    screenLabel->SetStrikethrough(false);
    screenLabel->wrap = false;
    screenLabel->bestFit = true;
  }
  if (worldLabel) worldLabel->color = kRefusedTag;
  if (eng::Image* tag = Tag()) tag->SetColor(kRefusedTag);
}

void Refusal::KeepWritesOfOthers() {
  if (screenLabel && screenLabel->color != kRefusedText) {
    look.label = screenLabel->color;
    look.struck = screenLabel->Strikethrough();
  }
  if (worldLabel && worldLabel->color != kRefusedTag) look.label = worldLabel->color;
}

// The look comes back whole; the price only if the label still says what was missing.
void Refusal::Restore(bool text) {
  if (text) WriteLabel(price);
  KeepWritesOfOthers();
  if (screenLabel) {
    screenLabel->SetColor(look.label);
    screenLabel->SetStrikethrough(look.struck);
    screenLabel->wrap = look.wrap;
    screenLabel->bestFit = look.bestFit;
  }
  if (worldLabel) worldLabel->color = look.label;
  if (eng::Image* tag = Tag()) tag->SetColor(look.tag);
}

void Refusal::WriteLabel(const std::string& text) {
  if (screenLabel) screenLabel->SetText(text);
  if (worldLabel) worldLabel->SetText(text);
}

std::string Refusal::ReadLabel() const {
  if (screenLabel) return screenLabel->text;
  if (worldLabel) return worldLabel->text;
  return {};
}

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
