// Pictures of the HUD with each panel open at three phone shapes, for looking at the
// layout: the interface's quads drawn in software (no 3D) into PPM files. Off by
// default; run it by hand:
//
//   HUD_SHOTS=/tmp/shots build/<dir>/tests/test_game_ui --gtest_also_run_disabled_tests
//       --gtest_filter='HudShots*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/core/PlatformInfo.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/progression/GateSystem.h"
#include "game/stations/Station.h"
#include "tests/game/ui/HudLevel.h"

namespace {

using Quillfern::Managers::EventManager;

// Renders the HUD's draw list on the CPU and writes one image per panel and screen shape. For each
// pair the test builds an engine, loads the level, opens the panel through the game's own events
// and runs frames until it has settled. Draw then maps each quad's pixels back to a texture
// position and blends the colour into a Picture, which Save writes out. The images are meant for
// the eye: nothing here compares them with expected ones.
struct Picture {
  int width, height;
  std::vector<float> rgb;
  Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 0.55f, rgb[i + 1] = 0.80f, rgb[i + 2] = 0.45f;  // grass
  }
  // Weights by a alone and ignores c.a, so callers fold the colour's alpha into a. There is no
  // bounds check; Draw clips its loops to the picture first.
  void Blend(int x, int y, eng::Color c, float a) {
    float* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] += (c.r - p[0]) * a, p[1] += (c.g - p[1]) * a, p[2] += (c.b - p[2]) * a;
  }
  void Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (float v : rgb) out.put(static_cast<char>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f));
  }
};

// One quad: a parallelogram from its top-left, top-right and bottom-left corners.
void Draw(Picture& pic, const eng::UiQuad& q, const eng::UiSystem& ui) {
  const eng::Vec2 o = q.corners[0], ex = q.corners[1] - o, ey = q.corners[3] - o;
  const float det = ex.x * ey.y - ex.y * ey.x;
  // A quad with no area covers no pixel, and its det would divide by zero below.
  if (std::abs(det) < 1e-6f) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& c : q.corners)
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  const bool font = q.texture == eng::UiTexture::Font;
  const auto& icons = ui.icons();
  const eng::FontAtlas* atlas = ui.font();
  const int tw = font ? atlas->width() : icons.width(), th = font ? atlas->height() : icons.height();
  const float texelsPerPixel = std::abs(q.uvMax.x - q.uvMin.x) * tw / std::max(1.0f, glm::length(ex));
  // Half the width of the soft edge of a glyph, in distance-field units. With 2 texels per pixel
  // and a spread of 4 it is 0.75 * 2 / 8 = 0.1875. The floor keeps the division by 2 * w valid.
  const float w = std::max(0.75f * texelsPerPixel / (2 * (font ? atlas->spread() : 1)), 0.001f);
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(pic.height, static_cast<int>(y1) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(x0)); x < std::min(pic.width, static_cast<int>(x1) + 1); ++x) {
      const eng::Vec2 d = eng::Vec2(x + 0.5f, y + 0.5f) - o;
      // Solves d = s * ex + t * ey, so rotated and mirrored quads work too. For a 200 by 100 quad
      // at the origin, pixel (50, 25) has its centre at (50.5, 25.5), giving s = 0.2525 and t =
      // 0.255.
      const float s = (d.x * ey.y - d.y * ey.x) / det, t = (ex.x * d.y - ex.y * d.x) / det;
      if (s < 0 || s > 1 || t < 0 || t > 1) continue;
      if (q.fill == eng::UiFill::Radial) {
        // The angle is a fraction of a turn, starting at the top and running clockwise: the middle
        // of the right side gives 0.25, and the left side gives -0.25, wrapped to 0.75. A
        // fillAmount of 0.25 thus keeps the top-right quarter.
        float angle = std::atan2(s - 0.5f, 0.5f - t) / 6.2831853f;
        if (angle < 0) angle += 1;
        if (angle > q.fillAmount) continue;
      }
      const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * s, v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * t;
      // Takes the nearest texel; the clamp is needed because u = 1 would give tw, one past the
      // last column.
      const int tx = std::clamp(static_cast<int>(u * tw), 0, tw - 1),
                ty = std::clamp(static_cast<int>(v * th), 0, th - 1);
      eng::Color c = q.color;
      float a = c.a;
      if (font) {
        const float dist = atlas->pixels()[static_cast<size_t>(ty) * tw + tx] / 255.0f;
        // A positive textWeight lowers the threshold and thickens the glyph. With a weight of 0.1
        // the edge is at 0.4; a distance of exactly 0.4 gives k = 0.5 and half the alpha.
        const float e = 0.5f - q.textWeight;
        const float k = std::clamp((dist - (e - w)) / (2 * w), 0.0f, 1.0f);
        a *= k * k * (3 - 2 * k);
      } else {
        const uint8_t* p = &icons.pixels()[(static_cast<size_t>(ty) * tw + tx) * 4];
        c = {c.r * p[0] / 255.0f, c.g * p[1] / 255.0f, c.b * p[2] / 255.0f, 1};
        a *= p[3] / 255.0f;
      }
      if (a > 0) pic.Blend(x, y, c, a);
    }
}

struct Shape {
  const char* name;
  int width, height;
  float safeTop, safeBottom;
};

}  // namespace

TEST(HudShots, DISABLED_EachPanelAtThreeShapes) {
  const char* dir = std::getenv("HUD_SHOTS");
  ASSERT_NE(dir, nullptr) << "set HUD_SHOTS to a folder";
  std::filesystem::create_directories(dir);
  const Shape shapes[] = {{"9x16", 1080, 1920, 0, 0}, {"9x19.5", 1080, 2340, 132, 102}, {"3x4", 1536, 2048, 0, 0}};
  using Open = std::function<void(eng::Scene&)>;
  // Returns an opener that looks the station up only when called, because the scene is not loaded
  // yet when the table is built.
  auto station = [](const char* name) {
    return [name](eng::Scene& s) {
      EventManager::OnStationPosition({0, 0, 0}, true, s.Find(name)->GetComponent<game::Station>());
    };
  };
  const std::pair<const char*, Open> panels[] = {
      {"hud", [](eng::Scene&) {}},
      {"upgrade", station("UpgradeStation")},
      {"idle", station("IdleStation")},
      {"unlock",
       [](eng::Scene& s) {
         EventManager::instance->EnterUnlockStation(game::StationMode::Shop,
                                                    s.Find("Shop")->GetComponent<game::Station>(), true);
       }},
      {"targetgate",
       [](eng::Scene& s) { EventManager::OnGate(true, s.Find("TargetGate")->GetComponent<game::GateSystem>()); }},
      {"waygate",
       [](eng::Scene& s) { EventManager::OnGate(true, s.Find("WayGate")->GetComponent<game::GateSystem>()); }},
      {"success", [](eng::Scene&) { EventManager::OnSuccess(); }},
      {"finale", [](eng::Scene&) {}},  // comes up by itself once the list is played
      {"stars", [](eng::Scene& s) {
         EventManager::OnExplodeGate(s.Find("TargetGate")->GetComponent<game::GateSystem>());
         EventManager::OnStarsPresentChanged(0.6f);
         EventManager::OnCountainerFull(true);
       }}};
  for (const Shape& shape : shapes)
    for (const auto& [panel, open] : panels) {
      eng::Engine engine;
      auto& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
      prefs.SetInt("Gold", 240);
      // No event opens the finale, so the saved progress and totals must be in place before the
      // level loads.
      if (std::string(panel) == "finale") {
        Quillfern::Utilities::SaveSystem save(&prefs);
        save.SetAllGamesPlayed(engine.sceneCount());
        save.AddToTotals({.islands = 10, .litter = 5230, .gold = 1480, .landmarks = 7, .seconds = 4380});
      }
      hud_test::InstallGame(engine);
      engine.screen() = {shape.width, shape.height, 0, shape.safeTop, 0, shape.safeBottom};
      eng::AssetLibrary assets(engine, "assets");
      eng::LoadSceneText(engine.activeScene(), hud_test::kHudLevel, "shots", assets);
      // Lets the level run a few frames before its managers are called directly.
      for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
      engine.activeScene().FindObjectOfType<game::CurrencyManager>()->UseTrashes(-120);
      open(engine.activeScene());
      for (int i = 0; i < 360; ++i) engine.Frame(1.0f / 60);  // past the hand hint's 5 s
      const auto* ui = engine.Get<eng::UiSystem>();
      Picture pic(shape.width, shape.height);
      // Quads are blended in list order, so later ones cover earlier ones.
      for (const auto& q : ui->drawList().quads) Draw(pic, q, *ui);
      pic.Save(std::filesystem::path(dir) / (std::string(panel) + "_" + shape.name + ".ppm"));
    }
}
