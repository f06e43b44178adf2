// What the player sees of the world's texts, from the renderer's own glyph quads and the
// main camera's projection (not pixels): where each drawn text lies on the screen,
// whether it reads upright and unmirrored, and how tall its capitals are in CSS pixels.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace test_support {

struct WorldText {
  const eng::TextLabel* label = nullptr;
  std::string path;  // the label's object, from its scene's root
  std::string text;
  eng::Vec2 min{1e9f}, max{-1e9f};  // screen pixels, y down
  bool behind = false;              // some glyph corner behind the camera
  bool upright = true;              // every glyph's baseline runs within 30 degrees of left to right
  bool mirrored = false;            // some glyph reads backwards
  float capHeight = 0;              // a capital's height on screen, CSS pixels
  int glyphs = 0;                   // glyphs drawn at a size that shows

  bool OnScreen(eng::Vec2 screen) const {
    return glyphs > 0 && !behind && max.x > 0 && max.y > 0 && min.x < screen.x && min.y < screen.y;
  }
  bool Whole(eng::Vec2 screen) const {
    return !behind && min.x >= 0 && min.y >= 0 && max.x <= screen.x && max.y <= screen.y;
  }
  bool Overlaps(const eng::UiRect& r) const {
    return min.x < r.max.x && max.x > r.min.x && min.y < r.max.y && max.y > r.min.y;
  }
};

inline std::string PathOf(const eng::GameObject& o) {
  std::string path = o.name();
  for (const eng::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// Every world text the renderer draws this frame (live, enabled, not empty, not clear).
inline std::vector<WorldText> DrawnWorldTexts(eng::Engine& engine, float devicePixelRatio) {
  std::vector<WorldText> out;
  const eng::Renderer* renderer = engine.Get<eng::Renderer>();
  const eng::Camera* camera = eng::MainCamera(engine);
  if (!renderer || !camera || !renderer->font()) return out;
  const float capShare = renderer->font()->CapShare();
  auto& labels = const_cast<eng::Renderer*>(renderer)->live(static_cast<eng::TextLabel*>(nullptr));
  for (size_t i = 0; i < labels.size(); ++i) {
    const eng::TextLabel& label = *labels[i];
    if (label.text.empty() || label.color.a <= 0) continue;
    WorldText w;
    w.label = &label;
    w.path = PathOf(label.gameObject());
    w.text = label.text;
    float cap = 1e9f;
    // A capital's height in the world, along each glyph's own up.
    const float capWorld = label.size * renderer->FitScale(label) * capShare * label.transform().lossyScale().y;
    for (const eng::Mat4& quad : renderer->GlyphQuads(label)) {
      const eng::Vec3 corner[4] = {quad * eng::Vec4(-0.5f, -0.5f, 0, 1), quad * eng::Vec4(0.5f, -0.5f, 0, 1),
                                   quad * eng::Vec4(-0.5f, 0.5f, 0, 1), quad * eng::Vec4(0.5f, 0.5f, 0, 1)};
      eng::Vec3 s[4];
      for (int c = 0; c < 4; ++c) {
        s[c] = camera->WorldToScreenPoint(corner[c]);
        w.behind = w.behind || s[c].z <= 0;
        w.min = glm::min(w.min, eng::Vec2(s[c]));
        w.max = glm::max(w.max, eng::Vec2(s[c]));
      }
      const eng::Vec2 along = eng::Vec2(s[1] - s[0]), up = eng::Vec2(s[2] - s[0]);  // screen y runs down
      if (glm::length(along) < 0.5f || glm::length(up) < 0.5f) continue;            // scaled to nothing: not seen
      ++w.glyphs;
      if (along.x <= 0 || std::abs(along.y) > along.x * std::tan(glm::radians(30.0f))) w.upright = false;
      if (along.x * up.y - along.y * up.x > 0) w.mirrored = true;
      const eng::Vec3 middle(quad[3]), rise = glm::normalize(eng::Vec3(quad[1])) * capWorld;
      const eng::Vec3 low = camera->WorldToScreenPoint(middle - rise * 0.5f),
                      high = camera->WorldToScreenPoint(middle + rise * 0.5f);
      cap = std::min(cap, glm::length(eng::Vec2(high - low)) / devicePixelRatio);
    }
    w.capHeight = cap == 1e9f ? 0 : cap;
    out.push_back(std::move(w));
  }
  return out;
}

// The screen rectangles the HUD draws over the world: every shown image and text of the
// HUD and the level's hint cards, but full-screen layers (fades, dimmers) and clear ones.
// The joystick under the thumb and the tank's bar over the character are not the HUD.
struct HudRect {
  std::string path;
  eng::UiRect rect;
};
inline std::vector<HudRect> HudRects(eng::Engine& engine) {
  std::vector<HudRect> rects;
  const float screenArea = static_cast<float>(engine.screen().width) * static_cast<float>(engine.screen().height);
  for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (eng::Graphic* g : scene->FindObjectsOfType<eng::Graphic>()) {
      if (!g->enabled() || !g->gameObject().activeInHierarchy() || g->color.a <= 0.05f) continue;
      const std::string path = PathOf(g->gameObject());
      if (path.rfind("Hud/Safe/", 0) != 0 && path.rfind("Tutorial/", 0) != 0) continue;  // not the flying tokens
      if (auto* text = dynamic_cast<eng::Text*>(g); text && text->text.empty()) continue;
      const auto* rect = g->gameObject().GetComponent<eng::RectTransform>();
      if (!rect) continue;
      const eng::UiRect r = rect->pixelRect();
      const float area = (r.max.x - r.min.x) * (r.max.y - r.min.y);
      if (area <= 0 || area > 0.5f * screenArea) continue;
      rects.push_back({path, r});
    }
  return rects;
}

}  // namespace test_support
