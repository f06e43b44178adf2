/*
 * Measures how tall the labels' capitals stand on the screen and scales the object to bring the
 * smallest up to the wanted height. Growth gives the factor relative to the present size, Nearness
 * how fully it applies at the player's distance, and PreRender joins the two. factor_ and written_
 * carry over between frames so that its own scaling can be told from the sign's.
 */
#include "game/ui/ReadableSize.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"

namespace game {

float ReadableSize::Growth(const eng::Camera& camera) const {
  const eng::Renderer* renderer = engine().Get<eng::Renderer>();
  const float capShare = renderer && renderer->font() ? renderer->font()->CapShare() : 0.63f;
  const eng::Vec2 screen = camera.screenSize();
  // The tighter side of the screen decides: 540 x 1920 halves the 40 to 20 pixels.
  const float least = kLeastCapHeight * std::min(screen.x / 1080, screen.y / 1920);
  // Stays 0 when no label could be measured, which PreRender takes as a sign to keep its factor.
  float growth = 0;
  for (const eng::TextLabel* label : gameObject().GetComponentsInChildren<eng::TextLabel>()) {
    if (label->text.empty() || !label->enabled()) continue;
    const eng::Transform& t = label->transform();
    // A label that faces the camera is measured along the camera's up, since its own up may point
    // elsewhere.
    const eng::Vec3 up = label->faceCamera ? camera.transform().up() : t.up();
    const float fit = renderer ? renderer->FitScale(*label) : 1;  // shrunk into its box
    const float cap = label->size * fit * capShare * t.lossyScale().y;
    const eng::Vec3 low = camera.WorldToScreenPoint(t.position()),
                    high = camera.WorldToScreenPoint(t.position() + up * cap);
    if (low.z <= 0 || high.z <= 0) continue;
    const float pixels = glm::length(eng::Vec2(high - low));
    if (pixels > 1e-3f) growth = std::max(growth, least / pixels);
  }
  return growth;
}

void ReadableSize::Start() {
  if (eng::GameObject* player = gameObject().scene().FindWithTag("Player")) player_ = &player->transform();
}

float ReadableSize::Nearness() const {
  if (!player_) return 1;
  const eng::Vec3 d = transform().position() - player_->position();
  const float distance = glm::length(eng::Vec2(d.x, d.z));
  // With reach 6 and fade 4, a distance of 8 gives 0.5. Without a fade it steps from 1 to 0 at
  // reach.
  return fade > 0 ? std::clamp((reach + fade - distance) / fade, 0.0f, 1.0f) : (distance <= reach ? 1.0f : 0.0f);
}

// After the camera and any animation of the sign this frame.
void ReadableSize::PreRender() {
  const eng::Camera* camera = eng::MainCamera(engine());
  if (!camera) return;
  eng::Transform& t = transform();
  // Someone else set the scale since: that is the sign's own size now.
  const bool mine = t.localScale() == written_;
  const float now = mine ? factor_ : 1;
  const eng::Vec3 base = t.localScale() / now;
  if (base.x <= 0 || base.y <= 0) return;  // scaled to nothing: nothing to read
  const float growth = Growth(*camera);
  const float farShare = kFarCapHeight / kLeastCapHeight;
  // Far off the share is 30 / 40 = 0.75; at a nearness of 0.5 it is 0.875, or 35 reference pixels.
  const float share = farShare + (1 - farShare) * Nearness();
  // Growth is relative to the size now drawn, so the present factor is multiplied in: at factor 2
  // a further 1.5 asks for 3. The inner max keeps the clamp's bounds in order when maxScale is
  // below 1.
  factor_ = growth > 0 ? std::clamp(now * growth * share, 1.0f, std::max(maxScale, 1.0f)) : now;
  written_ = base * factor_;
  if (t.localScale() != written_) t.SetLocalScale(written_);
}

}  // namespace game
