/*
 * Before each draw, projects the corners of the label's card and glyphs to one pixel box and tests
 * it against the screen's edges, the HUD's top band, its cover rectangles and, if asked, its
 * buttons. Any hit turns the renderers under this object off, and a clear box turns them on. Pixel
 * rows count downward, so the box's min.y is its top. covered_ holds the last answer, so the
 * renderers are touched only when it changes.
 */
#include "game/ui/HudClearance.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiManager.h"

namespace game {

namespace {

// A missing, hidden or rectless object gives 0, which leaves the maximum in BandBottom as it was.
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

// The label's card and every glyph of its texts, on the screen.
eng::UiRect HudClearance::ScreenRect(const eng::Camera& camera, bool* behind) const {
  // Starts inside out, so the first point added sets both corners.
  eng::UiRect r{eng::Vec2(1e9f), eng::Vec2(-1e9f)};
  auto add = [&](eng::Vec3 world) {
    const eng::Vec3 p = camera.WorldToScreenPoint(world);
    // A point at or behind the camera has no usable pixel position. The flag is only ever raised
    // here, so the caller must clear it first.
    if (p.z <= 0) *behind = true;
    r.min = glm::min(r.min, eng::Vec2(p));
    r.max = glm::max(r.max, eng::Vec2(p));
  };
  for (float x : {-halfSize.x, halfSize.x})
    for (float y : {-halfSize.y, halfSize.y}) add(transform().TransformPoint({x, y, 0}));
  // A glyph quad maps a unit square centred on zero, hence the halves. Without a renderer the card
  // alone makes the box.
  if (const eng::Renderer* renderer = engine().Get<eng::Renderer>())
    for (const eng::TextLabel* label : gameObject().GetComponentsInChildren<eng::TextLabel>())
      for (const eng::Mat4& quad : renderer->GlyphQuads(*label))
        for (float x : {-0.5f, 0.5f})
          for (float y : {-0.5f, 0.5f}) add(eng::Vec3(quad * eng::Vec4(x, y, 0, 1)));
  return r;
}

void HudClearance::PreRender() {
  if (!hud_) hud_ = gameObject().scene().FindObjectOfType<UiManager>();
  const eng::Camera* camera = eng::MainCamera(engine());
  // With no HUD or camera the label stays as it last was; the HUD is looked for again next frame.
  if (!hud_ || !camera) return;
  bool behind = false;
  const eng::UiRect r = ScreenRect(*camera, &behind);
  const eng::Vec2 screen = camera->screenSize();
  const bool whole = !behind && r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y;
  // A box that just meets the band is clear: with the band ending at row 180, a top at 180 shows
  // and one at 179 hides.
  bool clear = whole && r.min.y >= BandBottom(*hud_) && !(clearOfButtons && OnAButton(*hud_, r.min, r.max));
  for (const eng::UiRect& cover : hud_->CoverRects())
    if (clear && r.min.x < cover.max.x && r.max.x > cover.min.x && r.min.y < cover.max.y && r.max.y > cover.min.y)
      clear = false;
  Show(clear);
}

bool HudClearance::OnAButton(const UiManager& hud, eng::Vec2 min, eng::Vec2 max) {
  for (const eng::Button* button : hud.gameObject().GetComponentsInChildren<eng::Button>()) {
    const auto* rect = button->GetComponent<eng::RectTransform>();
    if (!rect || !button->gameObject().activeInHierarchy()) continue;
    const eng::UiRect r = rect->pixelRect();
    // Boxes overlap when each begins before the other ends on both axes; spans of 100 to 200 and
    // 200 to 300 only share an edge and do not count.
    if (r.min.x < max.x && min.x < r.max.x && r.min.y < max.y && min.y < r.max.y) return true;
  }
  return false;
}

// The renderers go off, not the objects: the gate shows and hides its icons itself, and
// a hint its whole sign. Station boards and icons are meshes.
void HudClearance::Show(bool shown) {
  // Between changes nothing is rewritten, so a renderer switched elsewhere in the meantime keeps
  // that state until the next change.
  if (covered_ == !shown) return;
  covered_ = !shown;
  // The argument asks for hidden components too, so that those switched off here are found again
  // when the label clears.
  for (eng::Component* c : gameObject().GetComponentsInChildren<eng::Component>(true))
    if (dynamic_cast<eng::SpriteRenderer*>(c) || dynamic_cast<eng::TextLabel*>(c) ||
        dynamic_cast<eng::MeshRenderer*>(c))
      c->SetEnabled(shown);
}

}  // namespace game
