// Every world text the player meets while playing, on each island and each screen shape
// the game is played on: the bot plays the island to its success panel, and on every
// few frames each text the renderer draws (from its glyph quads and the camera's
// projection) must lie whole on the screen, read upright and unmirrored, stay clear of
// the HUD, and, once the player is near enough to act on it, stand at least 12 CSS
// pixels tall (a capital's height, on a phone of device pixel ratio 3). And in the start
// view and at each station, no two signs on screen touch.
//   build/release/tests/test_autoplay --gtest_filter='Islands/WorldTexts.*'
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "game/core/EventManager.h"
#include "game/feedback/PoolTweens.h"
#include "game/player/Player.h"
#include "game/progression/GateSystem.h"
#include "game/stations/Station.h"
#include "game/ui/HudClearance.h"
#include "game/ui/KeepOnScreen.h"
#include "tests/autoplay/LevelRun.h"
#include "tests/support/IslandView.h"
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
constexpr Screen kScreens[] = {
    {1080, 1920, 3, "9:16"}, {1080, 2340, 3, "9:19.5"}, {1536, 2048, 2, "3:4"}, {1170, 2532, 3, "390x844"}};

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
            rect << where.str() << " under the HUD's " << hudPath << " [" << r.min.x << ", " << r.min.y << "] to ["
                 << r.max.x << ", " << r.max.y << "]";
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
    for (const auto& [key, f] : faults)
      ADD_FAILURE() << GetParam() << " " << screen.name << ": " << key << " (" << f.count << " times), first "
                    << f.first;
    std::cout << "[ " << GetParam() << " " << screen.name << " ] smallest nearby:";
    for (const auto& [path, least] : smallestNear) std::cout << " " << path << " " << least;
    std::cout << "\n";
  }
}

// Two signs that touch read as one board. In the start view and in each station's
// close-up, the signs on screen (each sign's cards and drawn texts) keep a gap between
// them of at least kBoardGap CSS pixels.
constexpr float kBoardGap = 3;

struct Board {
  std::string path;
  eng::UiRect rect{eng::Vec2(1e9f), eng::Vec2(-1e9f)};
};

// The sign a text belongs to: the nearest of its objects that slides in as one, or else
// that has a card.
const eng::GameObject* SignOf(const eng::TextLabel& label) {
  const eng::GameObject* card = nullptr;
  for (const eng::Transform* t = &label.transform(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<game::KeepOnScreen>()) return &t->gameObject();
    if (!card && t->gameObject().GetComponent<game::HudClearance>()) card = &t->gameObject();
  }
  return card ? card : &label.gameObject();
}

std::vector<Board> BoardsOnScreen(eng::Engine& engine, float devicePixelRatio) {
  const eng::Camera* camera = eng::MainCamera(engine);
  const eng::Vec2 size = camera->screenSize();
  std::map<const eng::GameObject*, Board> boards;
  for (const test_support::WorldText& w : test_support::DrawnWorldTexts(engine, devicePixelRatio)) {
    if (!w.OnScreen(size) || Flying(*w.label, engine.activeScene())) continue;
    const eng::GameObject* sign = SignOf(*w.label);
    const auto* card = sign->GetComponent<game::HudClearance>();
    if (card && card->clearOfButtons) continue;  // a button in the world, not a sign
    Board& b = boards[sign];
    b.path = test_support::PathOf(*sign);
    b.rect.min = glm::min(b.rect.min, w.min);
    b.rect.max = glm::max(b.rect.max, w.max);
    for (const game::HudClearance* card : sign->GetComponentsInChildren<game::HudClearance>()) {
      if (card->Covered()) continue;
      bool behind = false;
      const eng::UiRect r = card->ScreenRect(*camera, &behind);
      if (behind) continue;
      b.rect.min = glm::min(b.rect.min, r.min);
      b.rect.max = glm::max(b.rect.max, r.max);
    }
  }
  std::vector<Board> out;
  for (auto& [sign, b] : boards) out.push_back(b);
  return out;
}

// Each pair of boards closer than the gap, named.
std::vector<std::string> Touching(const std::vector<Board>& boards, float gap) {
  std::vector<std::string> out;
  for (size_t i = 0; i < boards.size(); ++i)
    for (size_t j = i + 1; j < boards.size(); ++j) {
      const eng::UiRect &a = boards[i].rect, &b = boards[j].rect;
      if (a.min.x < b.max.x + gap && b.min.x < a.max.x + gap && a.min.y < b.max.y + gap && b.min.y < a.max.y + gap) {
        std::ostringstream s;
        s << boards[i].path << " [" << a.min.x << ", " << a.min.y << " to " << a.max.x << ", " << a.max.y << "] and "
          << boards[j].path << " [" << b.min.x << ", " << b.min.y << " to " << b.max.x << ", " << b.max.y << "]";
        out.push_back(s.str());
      }
    }
  return out;
}

TEST_P(WorldTexts, NoTwoSignsTouchInTheStartViewOrAtAStation) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    test_support::IslandView view({screen.width, screen.height, screen.name}, GetParam(), false);
    ASSERT_TRUE(view.Ready());
    eng::Transform& player = view.scene().FindObjectOfType<PlayerSystem::Player>()->transform();
    const auto run = [&](float seconds) {
      for (int i = 0; i < seconds * 60; ++i) view.engine.Frame(1.0f / 60);
    };
    run(2);  // the opening fly-in lands on the player
    for (const std::string& pair :
         Touching(BoardsOnScreen(view.engine, screen.devicePixelRatio), kBoardGap * screen.devicePixelRatio))
      ADD_FAILURE() << GetParam() << " " << screen.name << ", the start view: " << pair;
    for (game::Station* station : view.scene().FindObjectsOfType<game::Station>()) {
      if (!station->gameObject().activeInHierarchy()) continue;
      player.SetPosition(station->transform().position());
      Quillfern::Managers::EventManager::OnStationPosition(player.position(), true, station);
      run(3);
      for (const std::string& pair :
           Touching(BoardsOnScreen(view.engine, screen.devicePixelRatio), kBoardGap * screen.devicePixelRatio))
        ADD_FAILURE() << GetParam() << " " << screen.name << ", at " << station->name() << ": " << pair;
      Quillfern::Managers::EventManager::OnStationPosition(player.position(), false, station);
      run(0.5f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Islands, WorldTexts,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
