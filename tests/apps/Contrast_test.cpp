// Every label of the HUD, its panels and the consent card is readable: its colour against
// the colours behind it reaches 4.5:1 (3:1 for large text, 24 CSS px or 18.66 bold), on a
// 390 x 844 phone. What lies behind a label is the stack of images it sits in, from its
// nearest ancestor outwards; where that stack lets the island show through, the worse of
// a white and a black island counts. A label over the island itself is measured against
// its outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiManager.h"

namespace {

using eng::Color;

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(Color top, Color below) {
  return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
          top.b * top.a + below.b * (1 - top.a), 1};
}

TEST(ContrastMath, MatchesTheKnownPairs) {
  EXPECT_NEAR(Contrast(Color::White(), Color::Black()), 21, 1e-3);
  EXPECT_NEAR(Contrast(Color::White(), Color(0x76 / 255.f, 0x76 / 255.f, 0x76 / 255.f)), 4.54f, 0.01f);
  EXPECT_NEAR(Contrast(Color::White(), Color(0xc9 / 255.f, 0xc1 / 255.f, 0xcc / 255.f)), 1.75f, 0.02f)
      << "the consent card's old grey button";
}

struct Finding {
  std::string path;
  float ratio, least;
};

bool Inside(const eng::UiRect& inner, const eng::UiRect& outer) {
  const eng::Vec2 c = (inner.min + inner.max) * 0.5f;
  return c.x >= outer.min.x && c.x <= outer.max.x && c.y >= outer.min.y && c.y <= outer.max.y;
}

std::string PathOf(const eng::GameObject& o) {
  std::string path = o.name();
  for (const eng::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// The colours behind a label: the images of its ancestors that hold it, nearest first,
// laid over the island (white or black); none when nothing but the island is behind.
std::vector<Color> Backgrounds(const eng::Text& text) {
  const eng::UiRect rect = text.GetComponent<eng::RectTransform>()->pixelRect();
  std::vector<Color> stack;
  for (const eng::Transform* t = &text.transform(); t; t = t->parent()) {
    const auto* image = t->gameObject().GetComponent<eng::Image>();
    const auto* box = t->gameObject().GetComponent<eng::RectTransform>();
    if (!image || !box || !image->isActiveAndEnabled() || image->color.a <= 0.01f) continue;
    if (!Inside(rect, box->pixelRect())) continue;
    stack.push_back(image->color);
    if (image->color.a >= 0.999f) break;
  }
  if (stack.empty()) return {};
  std::vector<Color> out;
  for (Color island : {Color::White(), Color::Black()}) {
    Color c = island;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) c = Over(*it, c);
    out.push_back(c);
  }
  return out;
}

std::vector<Finding> Measure(eng::GameObject& root, float cssPerUnit) {
  std::vector<Finding> out;
  for (const eng::Text* text : root.GetComponentsInChildren<eng::Text>()) {
    if (!text->gameObject().activeInHierarchy() || text->text.empty() || text->color.a <= 0.01f) continue;
    const float css = text->fontSize * cssPerUnit;
    const bool large = css >= 24 || (css >= 18.66f && eng::IsBold(text->fontStyle));
    const float least = large ? 3 : 4.5f;
    std::vector<Color> behind = Backgrounds(*text);
    if (behind.empty() && text->outlineWidth > 0) behind = {text->outlineColor};
    if (behind.empty()) {
      out.push_back({PathOf(text->gameObject()) + " (over the island, no outline)", 0, least});
      continue;
    }
    float worst = 21;
    for (Color b : behind) worst = std::min(worst, Contrast(Over(text->color, b), b));
    out.push_back({PathOf(text->gameObject()), worst, least});
  }
  return out;
}

std::unique_ptr<eng::Engine> Phone(const std::string& scene) {
  tidy::GameConfig config;
  config.assetsDir = std::filesystem::path(TIDY_SOURCE_DIR) / "assets";
  config.platform.name = "headless";
  config.screen.width = 390;
  config.screen.height = 844;
  auto engine = tidy::MakeGameEngine(config);
  tidy::LoadSceneFileNow(*engine, config.assetsDir / "scenes" / (scene + ".json"));
  engine->Frame(1.0f / 60);
  return engine;
}

void OpenEverything(eng::GameObject& object) {
  object.SetActive(true);
  for (eng::Transform* child : object.transform().children()) OpenEverything(child->gameObject());
}

void ExpectReadable(eng::Engine& engine, eng::GameObject& root, size_t labels) {
  OpenEverything(root);
  engine.Frame(1.0f / 60);
  const auto* canvas = root.GetComponentInParent<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  const std::vector<Finding> findings = Measure(root, canvas->metrics().scale);
  EXPECT_GE(findings.size(), labels) << "every label was found";
  for (const Finding& f : findings) EXPECT_GE(f.ratio, f.least) << f.path << ": " << f.ratio << ":1";
}

TEST(Contrast, EveryHudAndPanelLabelIsReadable) {
  for (const char* level : {"Level1", "Level5"}) {
    SCOPED_TRACE(level);
    auto engine = Phone(level);
    auto* hud = engine->activeScene().FindObjectOfType<game::UiManager>();
    ASSERT_NE(hud, nullptr);
    ExpectReadable(*engine, hud->gameObject(), 20);
  }
}

TEST(Contrast, TheConsentCardIsReadable) {
  auto engine = Phone("Startup");
  eng::GameObject* panel = engine->persistentScene().Find("Analytics/ConsentPanel");
  if (!panel) panel = engine->activeScene().Find("Analytics/ConsentPanel");
  ASSERT_NE(panel, nullptr);
  ExpectReadable(*engine, *panel, 4);
}

}  // namespace
