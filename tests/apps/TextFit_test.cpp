// Every text of every language fits its place on the two smallest phones the game aims at
// (360 x 640 and 390 x 844 CSS pixels): on the start card and each island, with every
// panel, card and hint open, each label lays out inside its box, and with every letter in
// the font (a missing one would show as "?"); each world sign fits the screen at the
// player's distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/StringTable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/core/Language.h"
#include "tests/support/WorldTextAudit.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(TIDY_SOURCE_DIR) / "assets";

struct Language {
  std::string code;
  fs::path table;
};

std::vector<Language> Languages() {
  std::vector<Language> out;
  for (std::string_view code : game::kLanguages)
    out.push_back({std::string(code), kAssets / "text" / (std::string(code) + ".json")});
  return out;
}

std::string PathOf(const eng::GameObject& o) { return test_support::PathOf(o); }

// What does not fit, by language, place and text (told once, with the first screen and
// scene it was seen on), and how many texts were looked at.
struct Findings {
  std::map<std::string, std::string> found;
  int labels = 0, signs = 0;
  std::string where;  // screen and scene, for the message
  void Add(const std::string& what, const std::string& why) { found.emplace(what, why + " (" + where + ")"); }
};

void CheckLabel(const eng::Text& text, const eng::FontAtlas& font, const std::string& language, Findings& out) {
  const auto* rect = text.GetComponent<eng::RectTransform>();
  if (!rect || text.text.empty() || !text.gameObject().activeInHierarchy()) return;
  ++out.labels;
  const std::string name = language + " " + PathOf(text.gameObject()) + " \"" + text.text + "\"";
  const eng::FontFace& face = font.face(eng::IsBold(text.fontStyle));
  std::string missing;
  for (char32_t c : eng::DecodeUtf8(text.text))
    if (c > ' ' && !face.Find(c)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X ", unsigned(c));
      missing += code;
    }
  if (!missing.empty()) out.Add(name, "has no glyph for " + missing);
  const eng::UiRect box = rect->canvasRect();
  const eng::TextLayout layout = eng::LayoutText(font, text.text, box, text.settings());
  const float scale = layout.fontSize / font.bakeSize();
  const float widest =
      layout.lineWidths.empty() ? 0 : *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
  const float height = (layout.lineWidths.size() - 1) * layout.lineHeight + (face.ascent - face.descent) * scale;
  constexpr float kSlack = 1;  // canvas units
  if (widest > box.size().x + kSlack || height > box.size().y + kSlack)
    out.Add(name, "is " + std::to_string(int(widest)) + " x " + std::to_string(int(height)) + " in a box of " +
                      std::to_string(int(box.size().x)) + " x " + std::to_string(int(box.size().y)) + " (" +
                      std::to_string(layout.lineWidths.size()) + " lines at size " +
                      std::to_string(int(layout.fontSize)) + ")");
}

void OpenEverything(eng::GameObject& object) {
  object.SetActive(true);
  for (eng::Transform* child : object.transform().children()) OpenEverything(child->gameObject());
}

// A world sign as wide as the screen at the player's distance, less a margin, still reads whole.
void CheckSigns(eng::Engine& engine, const std::string& language, Findings& out) {
  const eng::Renderer* renderer = engine.Get<eng::Renderer>();
  const eng::Camera* camera = eng::MainCamera(engine);
  const eng::GameObject* player = engine.activeScene().FindWithTag("Player");
  if (!renderer || !camera || !player) return;
  const eng::Vec3 at = player->transform().position();
  const eng::Vec3 right = camera->transform().right();
  const float pixelsPerUnit =
      glm::length(eng::Vec2(camera->WorldToScreenPoint(at + right) - camera->WorldToScreenPoint(at)));
  const float room = float(engine.screen().width) * 0.92f;
  for (const eng::TextLabel* label : engine.activeScene().FindObjectsOfType<eng::TextLabel>()) {
    if (label->text.empty() || !label->gameObject().activeInHierarchy()) continue;
    float low = 1e9f, high = -1e9f;
    for (const eng::Mat4& quad : renderer->GlyphQuads(*label))
      for (float x : {-0.5f, 0.5f}) {
        const float along = glm::dot(eng::Vec3(quad * eng::Vec4(x, 0, 0, 1)), right);
        low = std::min(low, along), high = std::max(high, along);
      }
    if (high <= low) continue;
    ++out.signs;
    const float wide = (high - low) * pixelsPerUnit;
    if (wide > room)
      out.Add(language + " " + PathOf(label->gameObject()) + " \"" + label->text + "\"",
              "sign is " + std::to_string(int(wide)) + " px wide on a " + std::to_string(engine.screen().width) +
                  " px screen");
  }
}

void CheckScene(const Language& language, const eng::StringTable& table, const eng::FontAtlas& font, eng::Screen screen,
                const std::string& scene, Findings& out) {
  tidy::GameConfig config;
  config.assetsDir = kAssets;
  config.platform.name = "headless";
  config.platform.isPhone = true;
  config.screen = screen;
  auto engine = tidy::MakeGameEngine(config);
  engine->Provide(std::make_shared<eng::StringTable>(table));
  tidy::LoadSceneFileNow(*engine, kAssets / "scenes" / (scene + ".json"));
  for (int i = 0; i < 3; ++i) engine->Frame(1.0f / 60);
  out.where = std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + scene;
  CheckSigns(*engine, language.code, out);
  for (eng::Canvas* canvas : engine->activeScene().FindObjectsOfType<eng::Canvas>(true))
    OpenEverything(canvas->gameObject());
  engine->Frame(1.0f / 60);
  for (const eng::Text* text : engine->activeScene().FindObjectsOfType<eng::Text>(true))
    CheckLabel(*text, font, language.code, out);
}

TEST(TextFit, EveryTextOfEveryLanguageFitsItsPlaceOnSmallPhones) {
  const eng::StringTable english = eng::StringTable::FromFile(kAssets / "text/en.json");
  std::vector<std::string> scenes = {"Startup"};
  for (int i = 1; i <= 10; ++i) scenes.push_back("Level" + std::to_string(i));
  Findings findings;
  const auto font = eng::FontAtlas::BuiltIn();
  ASSERT_TRUE(font);
  for (const Language& language : Languages()) {
    eng::StringTable table = eng::StringTable::FromFile(language.table);
    table.FillFrom(english);
    for (eng::Screen screen : {eng::Screen{.width = 360, .height = 640}, eng::Screen{.width = 390, .height = 844}})
      for (const std::string& scene : scenes) CheckScene(language, table, *font, screen, scene, findings);
  }
  // The HUD alone has some fifty texts, and most islands have signs.
  EXPECT_GT(findings.labels, 12 * 2 * 11 * 50);
  EXPECT_GT(findings.signs, 12 * 2 * 10);
  for (const auto& [what, why] : findings.found) ADD_FAILURE() << what << " " << why;
}

}  // namespace
