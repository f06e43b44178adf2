// The bot plays the sweeper, garden and land-grid islands headless, from a fresh save,
// loaded by their scene files, and each island's lesson is seen on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "apps/tidyisles/HeadlessRun.h"
#include "apps/tidyisles/Options.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/HeadlessLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/DirtCleaner.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimation.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/ui/HudClearance.h"
#include "tests/autoplay/LevelRun.h"

namespace {

using autoplay_test::Heard;
using autoplay_test::kFrame;
using autoplay_test::kLimit;

// What was seen while the bot played, frame by frame.
struct Seen {
  bool cleaning = false;  // the character's "Cleaning" flag up
  bool dust = false;      // the sweeper's dust playing
};

// One run of the fixture. The level is the scene file's bare name: Play builds the path from it,
// the test body picks the island's checks by it, and it begins the test's name.
struct Case {
  const char* level;
  uint64_t seed;
};

// The engine is a member so that the test body can still inspect the finished scene after Play
// returns. gtest builds a new fixture for each case, so Seen starts with both flags down each
// time.
class IslandPlay : public ::testing::TestWithParam<Case> {
 protected:
  std::unique_ptr<eng::Engine> engine;
  Seen seen;

  // Plays the level to the success panel; false when time runs out.
  bool Play(const Case& c) {
    tidy::GameConfig config;
    config.assetsDir = "assets";
    config.seed = c.seed;
    config.platform.name = "headless";
    engine = tidy::MakeGameEngine(config);
    // Listening starts before the scene loads, so no success event can slip by. As a local it
    // unsubscribes when Play returns, while the engine is still alive.
    Heard heard;
    tidy::LoadSceneFileNow(*engine, std::string("assets/scenes/") + c.level + ".json");
    autoplay_test::PlayToSuccess(*engine, heard, [this] { Watch(); });
    return heard.success;
  }
  // Both flags latch: once one is up it stays up, so a sweep that lasts a few frames still counts
  // when the test looks after the last frame.
  void Watch() {
    // Looked up afresh on each frame, so no pointer outlives a change in the scene; a frame
    // without a player adds nothing.
    auto* player = engine->activeScene().FindObjectOfType<PlayerSystem::Player>();
    if (!player) return;
    // The animator may be unset, but a player must carry a PlayerAnimation, as that result is used
    // unchecked.
    if (auto* anim = player->GetComponent<PlayerSystem::PlayerAnimation>()->anim.get())
      seen.cleaning = seen.cleaning || anim->GetBool("Cleaning");
    // Only the first effect is sampled. A player without a DirtCleaner, or one with no effects,
    // leaves the flag as it was.
    if (auto* sweeper = player->GetComponent<game::DirtCleaner>(); sweeper && !sweeper->sweepingEffect.empty())
      seen.dust = seen.dust || sweeper->sweepingEffect[0]->isEmitting();
  }
  // Called from the failure message of the ASSERT on Play, so gtest evaluates it only when time
  // ran out, and it describes the scene as the bot left it. A missing player or currency manager
  // just drops its part of the text.
  std::string Describe() {
    eng::Scene& scene = engine->activeScene();
    auto* player = scene.FindObjectOfType<PlayerSystem::Player>();
    auto* currency = scene.FindObjectOfType<game::CurrencyManager>();
    std::string out;
    if (player) {
      const eng::Vec3 p = player->transform().position();
      out += "player at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") load " +
             std::to_string(player->GetTotalSeeds()) + "/" + std::to_string(player->Capacity());
    }
    if (currency)
      out += ", delivered " + std::to_string(currency->Dirts()) + " of " + std::to_string(currency->Need()) +
             ", gold " + std::to_string(currency->Golds());
    // A few of the pieces still lying where the level needs them.
    int listed = 0;
    // The count comes last in the condition, so only pieces that pass the other tests use up a
    // place: with 7 such pieces, listed ends at 7 and the first 5 are printed.
    for (auto* spawner : scene.FindObjectsOfType<game::Spawner>())
      for (auto* piece : spawner->Pieces())
        if (!spawner->Optional() && piece->CanCollect() && piece->gameObject().activeInHierarchy() && listed++ < 5) {
          const eng::Vec3 q = piece->transform().position();
          out += " [" + spawner->name() + " " + std::to_string(q.x) + ", " + std::to_string(q.z) + "]";
        }
    return out;
  }
};

TEST_P(IslandPlay, ReachesTheSuccessPanelWithinTenMinutesHavingLearntTheIslandsLesson) {
  const Case c = GetParam();
  // Has to be an ASSERT: the checks below hold only for an island played to its end, and they use
  // scene objects without null checks.
  ASSERT_TRUE(Play(c)) << c.level << " seed " << c.seed << ": " << Describe();
  eng::Scene& scene = engine->activeScene();
  const Quillfern::Utilities::SaveSystem save(*engine);
  // Copied into a std::string so that == compares the text; on two const char pointers it would
  // compare addresses.
  const std::string level = c.level;
  if (level == "Level7") {
    // This relies on Find returning an object that is switched off, since the result is used
    // directly.
    EXPECT_FALSE(scene.Find("Sweeper")->activeSelf()) << "the sweeper is taken from where it lies";
    auto* sweeper = scene.FindObjectOfType<game::DirtCleaner>();
    EXPECT_TRUE(sweeper->WithTool());
    EXPECT_TRUE(seen.cleaning) << "the sweeping animation played";
    EXPECT_TRUE(seen.dust) << "the sweeping dust played";
    EXPECT_GE(save.GetToolRange(), 1) << "a wider blade bought";
    // The save check above shows the upgrade was bought, this one that it reached the world. The
    // margin over 1 keeps a blade at its plain scale from passing.
    EXPECT_GT(sweeper->sweeperRoot->localScale().x, 1.1f) << "and the blade widened";
  }
  if (level == "Level8") {
    auto* currency = scene.FindObjectOfType<game::CurrencyManager>();
    EXPECT_GE(currency->Plant(), 20) << "seeds planted into the bed";
    EXPECT_GE(currency->Cleaned(), 4) << "crates and barrels pushed off the shore";
    EXPECT_FALSE(scene.Find("SeedPad")->activeSelf()) << "the pad sank";
    EXPECT_TRUE(scene.Find("SeedMachine")->activeSelf()) << "the seed machine it sold stands";
    std::cout << "[ " << level << " seed " << c.seed << " ] planted " << currency->Plant() << ", pushed "
              << currency->Cleaned() << "\n";
  }
  if (level == "Level9") {
    auto* creator = scene.FindObjectOfType<LandSystem::LandCreator>();
    // An ASSERT, because the count of 24 busy sides below is worked out for nine tiles.
    ASSERT_EQ(creator->AllLands().size(), 9u) << "the patch round the first tile is laid";
    // Each pair is compared in both orders, 9 x 8 = 72 checks, and only a tile against itself is
    // left out.
    for (const auto& a : creator->AllLands())
      for (const auto& b : creator->AllLands())
        if (a != b) {
          EXPECT_GT(eng::Distance(a->RestPosition(), b->RestPosition()), 1) << "two tiles in one place";
        }
    int busy = 0;
    for (const auto& land : creator->AllLands())
      for (const auto& part : land->AllParts())
        if (part->Busy()) {
          ++busy;
          EXPECT_FALSE(part->button->activeSelf()) << "a busy side shows its button";
        }
    // Each of the 3 rows has 2 inner edges and so has each of the 3 columns: 6 + 6 = 12.
    EXPECT_EQ(busy, 24) << "3 x 3 tiles touch along 12 edges, two sides each";
  }
  std::cout << "[ " << level << " seed " << c.seed << " ] success after " << engine->time().time << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Islands, IslandPlay,
                         ::testing::Values(Case{"Level7", 1}, Case{"Level7", 2}, Case{"Level7", 3}, Case{"Level7", 4},
                                           Case{"Level7", 5}, Case{"Level8", 1}, Case{"Level8", 2}, Case{"Level8", 3},
                                           Case{"Level8", 4}, Case{"Level8", 5}, Case{"Level9", 1}, Case{"Level9", 2},
                                           Case{"Level9", 3}, Case{"Level9", 4}, Case{"Level9", 5}),
                         [](const auto& info) {
                           // gtest wants unique names of plain letters and digits, such as
                           // Level7Seed1.
                           return std::string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

// A person's tap, scripted in an input file for the headless runner, lands on a land
// button in the world and lays a tile; a tap beside it lays none. The person first walks
// up to the plot, which at the start lies under the HUD's band.
TEST(LandTaps, AButtonTakesATapFromAnInputFile) {
  // Kept without the outer brackets, so it can be a whole script here and the opening of the
  // longer one below. Both runs must share this walk, or the button would not be where the first
  // run measured it.
  const std::string walk = R"({"t": 0.2, "down": [540, 1500]}, {"t": 0.3, "move": [540, 1300]},
                              {"t": 1.6, "up": true})";
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.platform.name = "headless";
  auto engine = tidy::MakeGameEngine(config);
  tidy::LoadSceneFileNow(*engine, "assets/scenes/Level9.json");
  eng::HeadlessLoop loop;
  loop.input = eng::InputPlayer(eng::InputScript::Parse("[" + walk + "]", "walk.json", loop.frameTime));
  loop.frames = 170;  // to t = 2.85, just before the tap
  loop.Run(*engine);
  auto* creator = engine->activeScene().FindObjectOfType<LandSystem::LandCreator>();
  ASSERT_EQ(creator->AllLands().size(), 1u);
  // A side the HUD leaves clear: a covered one takes no tap.
  const LandSystem::LandParts* side = nullptr;
  // Keeps the first clear side. The pointer belongs to a tile of this engine, which therefore has
  // to live until the button's name is read from it at the end.
  for (const auto& part : creator->AllLands()[0]->AllParts())
    if (!side && !part->button->GetComponent<game::HudClearance>()->Covered()) side = part.get();
  ASSERT_NE(side, nullptr) << "the walk brings a side clear of the HUD";
  // The script takes whole pixels, so the casts cut the fraction: 412.7 becomes 412, less than a
  // pixel off the button's centre.
  const eng::Vec3 at = eng::MainCamera(*engine)->WorldToScreenPoint(side->button->transform().position());
  const std::string x = std::to_string(static_cast<int>(at.x)), y = std::to_string(static_cast<int>(at.y));
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path script = dir / "tidy-land-taps.json", prefs = dir / "tidy-land-taps-prefs.json";
  // The unnamed stream closes at the end of the statement, so the script is fully on disk before
  // RunHeadless reads it. Each tap is a press and a release at the same time.
  std::ofstream(script) << "[" << walk << R"(, {"t": 2.9, "down": [)" << x << ", " << y
                        << R"(]}, {"t": 2.9, "up": true}, {"t": 3.5, "down": [100, 700]}, {"t": 3.5, "up": true}])";
  std::ofstream(prefs) << R"({"Gold": 50})";  // the tile's price
  // Four seconds leave the run going for half a second after the second tap.
  const tidy::Options options =
      tidy::ParseOptions({"--headless", "--scene", "assets/scenes/Level9.json", "--input", script.string(), "--prefs",
                          prefs.string(), "--seconds", "4", "--trace"});
  std::ostringstream out, err;
  ASSERT_EQ(tidy::RunHeadless(options, std::filesystem::current_path(), out, err), tidy::kExitOk) << err.str();
  std::filesystem::remove(script);
  std::filesystem::remove(prefs);
  const std::string trace = out.str();
  // Naming the button ties the click to the chosen side; the count below then shows that no other
  // click took place.
  EXPECT_NE(trace.find("log info: On click " + side->gameObject().name()), std::string::npos)
      << "the tap on the button";
  size_t clicks = 0;
  // Each search starts one character past the last hit, so the same line is not counted twice.
  // With one click the second search gives npos and the count stays 1.
  for (size_t at = trace.find("On click"); at != std::string::npos; at = trace.find("On click", at + 1)) ++clicks;
  EXPECT_EQ(clicks, 1u) << "the tap beside the buttons lays nothing";
}

}  // namespace
