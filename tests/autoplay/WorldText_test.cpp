// Every world text the player meets while playing, on each island and each screen shape
// the game is played on: the bot plays the island to its success panel, and on every
// few frames each text the renderer draws (from its glyph quads and the camera's
// projection) must lie whole on the screen, read upright and unmirrored, stay clear of
// the HUD, and, once the player is near enough to act on it, stand at least 12 CSS
// pixels tall (a capital's height, on a phone of device pixel ratio 3).
//   build/release/tests/test_autoplay --gtest_filter='Islands/WorldTexts.*'
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "game/player/Player.h"
#include "game/progression/GateSystem.h"
#include "game/ui/PoolTweens.h"
#include "tests/autoplay/LevelRun.h"
#include "tests/support/WorldTextAudit.h"

namespace {

using autoplay_test::Heard;
using autoplay_test::kFrame;
using autoplay_test::kLimit;

struct Screen {
  int width, height;
  float devicePixelRatio;
  const char* name;
};
constexpr Screen kScreens[] = {{1080, 1920, 3, "9:16"},
                               {1080, 2340, 3, "9:19.5"},
                               {1536, 2048, 2, "3:4"},
                               {1170, 2532, 3, "390x844"}};

constexpr float kLeastCapHeight = 12;  // CSS pixels
constexpr float kActDistance = 5;      // ground distance from the player to a text it acts on
constexpr int kEveryFrames = 5;
constexpr double kSettled = 0.5;  // seconds a text has been drawn before its size counts: signs grow in

// A gate's label spins off when the gate opens; the "+1"s over the character are a
// flourish, not something to read.
bool Flying(const eng::TextLabel& label, eng::Scene& scene) {
  for (const eng::Transform* t = &label.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<game::PoolTweens>()) return true;
  for (const game::GateSystem* gate : scene.FindObjectsOfType<game::GateSystem>())
    if (gate->Exploded() && gate->lable && label.transform().IsChildOf(gate->lable.get())) return true;
  return false;
}

struct Fault {
  int count = 0;
  std::string first;
};

class WorldTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(WorldTexts, AreWholeUprightClearOfTheHudAndLargeEnoughNearby) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    tidy::GameConfig config;
    config.assetsDir = "assets";
    config.platform.name = "headless";
    config.screen.width = screen.width;
    config.screen.height = screen.height;
    auto engine = tidy::MakeGameEngine(config);
    Heard heard;
    tidy::LoadSceneFileNow(*engine, std::string("assets/scenes/") + GetParam() + ".json");
    tidy::Autoplay bot;
    bot.continueAfterSuccess = false;
    const eng::Vec2 size(screen.width, screen.height);
    std::map<std::string, Fault> faults;
    std::map<std::string, float> smallestNear;
    std::map<const eng::TextLabel*, double> drawnSince;
    std::map<const eng::TextLabel*, float> lastCap;  // a text shrinking away is leaving, not to be read
    int checked = 0;
    auto fault = [&](const test_support::WorldText& w, const char* what, const std::string& detail) {
      Fault& f = faults[w.path + " " + what];
      if (f.count++ == 0)
        f.first = "'" + w.text + "' " + what + " at t=" + std::to_string(engine->time().time) + " s: " + detail;
    };
    while (!heard.success && engine->time().time < kLimit) {
      eng::InputFrame input;
      bot(*engine, input);
      engine->Frame(kFrame, input);
      if (engine->time().frameCount % kEveryFrames) continue;
      const auto* player = engine->activeScene().FindObjectOfType<PlayerSystem::Player>();
      if (!player) continue;
      const eng::Vec3 at = player->transform().position();
      const auto hud = test_support::HudRects(*engine);
      const double now = engine->time().time;
      std::map<const eng::TextLabel*, double> stillDrawn;
      for (const test_support::WorldText& w : test_support::DrawnWorldTexts(*engine, screen.devicePixelRatio)) {
        if (!w.OnScreen(size) || Flying(*w.label, engine->activeScene())) continue;
        auto since = drawnSince.find(w.label);
        const double first = since == drawnSince.end() ? now : since->second;
        stillDrawn[w.label] = first;
        ++checked;
        std::ostringstream where;
        where << "[" << w.min.x << ", " << w.min.y << "] to [" << w.max.x << ", " << w.max.y << "]";
        if (!w.Whole(size)) fault(w, "cut", where.str());
        if (!w.upright) fault(w, "tilted", where.str());
        if (w.mirrored) fault(w, "mirrored", where.str());
        for (const auto& [hudPath, r] : hud)
          if (w.Overlaps(r)) {
            std::ostringstream rect;
            rect << where.str() << " under the HUD's " << hudPath << " [" << r.min.x << ", " << r.min.y << "] to [" << r.max.x << ", "
                 << r.max.y << "]";
            fault(w, "under the HUD", rect.str());
            break;
          }
        const eng::Vec3 anchor = w.label->transform().position();
        const float before = lastCap.contains(w.label) ? lastCap[w.label] : 0;
        lastCap[w.label] = w.capHeight;
        if (now - first < kSettled || w.capHeight < 0.95f * before) continue;
        if (glm::length(eng::Vec2(anchor.x - at.x, anchor.z - at.z)) > kActDistance) continue;
        float& least = smallestNear.try_emplace(w.path, 1e9f).first->second;
        least = std::min(least, w.capHeight);
        if (w.capHeight < kLeastCapHeight) fault(w, "small", std::to_string(w.capHeight) + " CSS px");
      }
      drawnSince = std::move(stillDrawn);
    }
    EXPECT_GT(checked, 0) << "no world text was seen";
    for (const auto& [key, f] : faults) ADD_FAILURE() << GetParam() << " " << screen.name << ": " << key << " (" << f.count
                                                      << " times), first " << f.first;
    std::cout << "[ " << GetParam() << " " << screen.name << " ] smallest nearby:";
    for (const auto& [path, least] : smallestNear) std::cout << " " << path << " " << least;
    std::cout << "\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Islands, WorldTexts,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
