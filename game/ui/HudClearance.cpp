#include "game/ui/HudClearance.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiManager.h"

namespace game {

namespace {

float Bottom(const eng::GameObject* o) {
  if (!o || !o->activeInHierarchy()) return 0;
  const auto* rect = o->GetComponent<eng::RectTransform>();
  return rect ? rect->pixelRect().max.y : 0;
}

}  // namespace

float HudClearance::BandBottom(const UiManager& hud) {
  float bottom = 0;
  for (const eng::Ref<eng::Text>& counter : {hud.goldsText, hud.trashesText, hud.bricksText}) {
    const eng::Transform* pill = counter ? counter->transform().parent() : nullptr;  // the counter's backing
    if (pill) bottom = std::max(bottom, Bottom(&pill->gameObject()));
  }
  if (hud.levelText) bottom = std::max(bottom, Bottom(&hud.levelText->gameObject()));
  bottom = std::max(bottom, Bottom(hud.presentPanel.get()));
  bottom = std::max(bottom, Bottom(hud.starsPanel.get()));
  return bottom;
}

void HudClearance::LateUpdate() {
  if (!hud_) hud_ = gameObject().scene().FindObjectOfType<UiManager>();
  const eng::Camera* camera = eng::MainCamera(engine());
  if (!hud_ || !camera) return;
  float top = 1e9f;
  for (float x : {-halfSize.x, halfSize.x})
    top = std::min(top, camera->WorldToScreenPoint(transform().TransformPoint({x, halfSize.y, 0})).y);
  Show(top >= BandBottom(*hud_) && !(clearOfButtons && TouchesAButton(*camera)));
}

bool HudClearance::TouchesAButton(const eng::Camera& camera) const {
  eng::Vec2 min{1e9f}, max{-1e9f};
  for (float x : {-halfSize.x, halfSize.x})
    for (float y : {-halfSize.y, halfSize.y}) {
      const eng::Vec3 p = camera.WorldToScreenPoint(transform().TransformPoint({x, y, 0}));
      min = glm::min(min, eng::Vec2(p.x, p.y));
      max = glm::max(max, eng::Vec2(p.x, p.y));
    }
  return OnAButton(*hud_, min, max);
}

bool HudClearance::OnAButton(const UiManager& hud, eng::Vec2 min, eng::Vec2 max) {
  for (const eng::Button* button : hud.gameObject().GetComponentsInChildren<eng::Button>()) {
    const auto* rect = button->GetComponent<eng::RectTransform>();
    if (!rect || !button->gameObject().activeInHierarchy()) continue;
    const eng::UiRect r = rect->pixelRect();
    if (r.min.x < max.x && min.x < r.max.x && r.min.y < max.y && min.y < r.max.y) return true;
  }
  return false;
}

// The renderers go off, not the objects: the gate shows and hides its icons itself, and
// a hint its whole sign. Station boards and icons are meshes.
void HudClearance::Show(bool shown) {
  if (covered_ == !shown) return;
  covered_ = !shown;
  for (eng::Component* c : gameObject().GetComponentsInChildren<eng::Component>(true))
    if (dynamic_cast<eng::SpriteRenderer*>(c) || dynamic_cast<eng::TextLabel*>(c) || dynamic_cast<eng::MeshRenderer*>(c))
      c->SetEnabled(shown);
}

}  // namespace game
