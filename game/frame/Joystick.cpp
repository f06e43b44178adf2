/*
 * Turns the primary pointer into a joystick value, frame by frame. Update first lets the cover
 * cancel the hold, then handles press, release and drag in that order. Down places the base and
 * starts the hold, Move derives the value from the knob's offset, and Up returns everything to
 * rest.
 */
#include "game/frame/Joystick.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quillfern::Utilities {

namespace {
eng::RectTransform* RectOf(const eng::Ref<eng::Image>& image) {
  return image ? image->GetComponent<eng::RectTransform>() : nullptr;
}

std::string Formatted(const char* label, float value) {
  char text[32];
  // snprintf cuts the text at 31 characters, so a long label cannot overrun the buffer.
  std::snprintf(text, sizeof text, "%s: %.3f", label, value);
  return text;
}
}  // namespace

void Joystick::Fields(eng::FieldList<Joystick>& f) {
  TIDY_FIELD(f, joystickSize);
  TIDY_FIELD(f, joystickBound);
  TIDY_FIELD(f, joystickPointer);
  TIDY_FIELD(f, debugMode);
  TIDY_FIELD(f, xValueText);
  TIDY_FIELD(f, yValueText);
}

void Joystick::Start() {
  for (auto* label : {xValueText.get(), yValueText.get()})
    if (label) label->gameObject().SetActive(debugMode);
  if (auto* base = RectOf(joystickBound)) base->SetSize({joystickSize, joystickSize});
  uiManager = eng::InterfaceRef(gameObject().scene().FindObjectOfType<JoystickCover>());
  ShowBase(false);
}

void Joystick::Update() {
  if (uiManager && uiManager->OverUi()) {
    // Cancelling clears _isMoving, so a drag that leaves the cover again stays dead until the next
    // press.
    Up();
    return;
  }
  const eng::PointerState& pointer = engine().pointer();
  if (pointer.down) Down();
  // Release comes after press, so a tap within one frame ends at rest; Move comes last, so a new
  // press is followed at once.
  if (pointer.up) Up();
  if (_isMoving) Move();
}

void Joystick::Down() {
  if (auto* base = RectOf(joystickBound)) base->SetPivotOnCanvas(PointerOnCanvas());
  ShowBase(true);
  _joystickValue = {0, 0};
  if (auto* knob = RectOf(joystickPointer)) knob->anchoredPosition = {0, 0};
  _isMoving = true;
}

void Joystick::Up() {
  ShowBase(false);
  _joystickValue = {0, 0};
  _isMoving = false;
}

void Joystick::Move() {
  eng::RectTransform* base = RectOf(joystickBound);
  eng::RectTransform* knob = RectOf(joystickPointer);
  if (!base || !knob) return;
  // With a size of 250 the radius is 125: a pointer 50 units to the right gives 0.4, one 200 units
  // away is held at 125 and gives 1.
  const eng::Vec2 offset = eng::ClampMagnitude(PointerOnCanvas() - base->pivotOnCanvas(), Radius());
  knob->anchoredPosition = offset;
  _joystickValue = knob->anchoredPosition / Radius();
  if (!debugMode) return;
  if (xValueText) xValueText->SetText(Formatted("X", _joystickValue.x));
  if (yValueText) yValueText->SetText(Formatted("Y", _joystickValue.y));
}

eng::Vec2 Joystick::PointerOnCanvas() const {
  const eng::Vec2 pixel = engine().pointer().position;
  const eng::Canvas* canvas = joystickBound ? eng::RootCanvasOf(joystickBound->gameObject()) : nullptr;
  return canvas ? canvas->metrics().PixelToCanvas(pixel) : eng::CanvasMetrics{}.PixelToCanvas(pixel);
}

void Joystick::ShowBase(bool shown) {
  if (joystickBound) joystickBound->gameObject().SetActive(shown);
}

}  // namespace Quillfern::Utilities
