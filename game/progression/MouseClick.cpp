/*
 * Turns the pointer's state into taps on one scene object by casting a ray from the camera through
 * the pointer while it is in use. Update compares the answer with the last frame's to switch the
 * material, and remembers whether the press began here. On a release that completes a tap, Click
 * sends the operation to the target.
 */
#include "game/progression/MouseClick.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"

namespace LandSystem {

namespace {
constexpr float kReach = 1000;  // farthest a tap can land
}

void MouseClick::Fields(eng::FieldList<MouseClick>& f) {
  TIDY_FIELD(f, target);
  TIDY_FIELD(f, myRenderer);
  TIDY_FIELD(f, mat);
}

void MouseClick::Start() {
  if (!target) WarnData("target", "is not set; taps go nowhere");
  if (myRenderer && mat.size() < 2) WarnData("mat", "needs 2 materials (normal, pointer on it); the look stays");
  ShowOver(false);
}

// Forgetting the press keeps one begun before the object was disabled from ending as a tap
// afterwards.
void MouseClick::OnDisable() {
  over = false;
  pressed = false;
}

bool MouseClick::PointerOnMe() const {
  const eng::Camera* camera = eng::MainCamera(engine());
  if (!camera) return false;
  const eng::Ray ray = camera->ScreenPointToRay(engine().pointer().position);
  for (const auto& c : gameObject().components()) {
    const auto* collider = dynamic_cast<const eng::Collider*>(c.get());
    if (!collider || !collider->isActiveAndEnabled()) continue;
    float distance = 0;
    eng::Vec3 normal{0};
    if (eng::RaycastShape(collider->worldShape(), ray.origin, ray.direction, kReach, distance, normal)) return true;
  }
  return false;
}

// A press on the HUD is the HUD's, and a button the HUD covers (its surface switched
// off) takes no tap.
bool MouseClick::Tappable() const {
  if (myRenderer && !myRenderer->isActiveAndEnabled()) return false;
  const auto* ui = engine().Get<eng::UiSystem>();
  return !ui || !ui->PressBeganOnUi();
}

void MouseClick::Update() {
  const eng::PointerState& pointer = engine().pointer();
  // The release frame counts as touching; otherwise the pointer would read as off the object just
  // when the tap is decided.
  const bool touching = pointer.held || pointer.down || pointer.up;
  const bool on = touching && Tappable() && PointerOnMe();
  if (on != over) ShowOver(on);
  // Down is handled before up, so a press and release within one frame still tap. Sliding off and
  // back on before the release also counts, as sliding leaves pressed alone.
  if (pointer.down) pressed = on;
  if (pointer.up) {
    const bool tapped = pressed && on;
    pressed = false;
    if (tapped) Click();
  }
}

void MouseClick::Click() {
  if (eng::GameObject* receiver = target.get()) eng::SendMessage(*receiver, kOperation);
}

void MouseClick::ShowOver(bool on) {
  over = on;
  if (myRenderer && mat.size() >= 2) myRenderer->material() = mat[on ? 1 : 0];
}

}  // namespace LandSystem
