// The ambient movers, the tutorial and the guide arrow only show things: the bot plays
// each level to the same event trace, frame for frame, with them and without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/camera/BirdSystem.h"
#include "game/camera/CrowdSimple.h"
#include "game/camera/RandomMove.h"
#include "game/camera/Rotator.h"
#include "game/camera/SefDestruction.h"
#include "game/core/EventManager.h"
#include "game/feedback/BillboardSystem.h"
#include "game/guidance/ArrowGuideLine.h"
#include "game/guidance/Tutorial.h"
#include "game/guidance/TutorialManager.h"
#include "game/player/FootSteps.h"

namespace {

using Quillfern::Managers::EventManager;

constexpr float kFrame = 1.0f / 30;
// This is game time, not wall time: at 1/30 s a frame, 400 s is about 12000 frames, after which
// Play gives up and its won check fails.
constexpr double kLimit = 400;

template <class... T>
int RemoveAll(eng::Scene& scene) {
  int removed = 0;
  // The null pointer is never read; only its type matters, telling the generic lambda which C to
  // look for. The fold below calls it once per type in T, in the order given.
  auto remove = [&](auto* none) {
    using C = std::remove_pointer_t<decltype(none)>;
    for (C* c : scene.FindObjectsOfType<C>(true)) scene.Destroy(c), ++removed;
  };
  (remove(static_cast<T*>(nullptr)), ...);
  scene.FlushDestroyed();
  return removed;
}

// Every event raised and every log line, with its frame, until the level is won.
std::vector<std::string> Play(const std::string& level, bool withShowPieces) {
  // Declared before the engine, so it outlives the log sink that holds a reference to it.
  std::vector<std::string> trace;
  tidy::GameConfig config;
  config.assetsDir = "assets";
  // Both runs share one seed, so a difference in their traces comes from the removed pieces.
  config.seed = 3;
  config.platform.name = "headless";
  auto engine = tidy::MakeGameEngine(config);
  eng::EventBase::SetTraceSink([&](const std::string& event, const std::string& payload) {
    trace.push_back(std::to_string(engine->time().frameCount) + " " + event + "(" + payload + ")");
  });
  engine->log().AddSink([&](const eng::LogLine& line) {
    trace.push_back(std::to_string(engine->time().frameCount) + " log " + line.text);
  });
  // Loading comes after both sinks are set, so what the load itself raises is traced in either
  // run, before anything is removed.
  tidy::LoadSceneFileNow(*engine, "assets/scenes/" + level + ".json");
  if (!withShowPieces) {
    const int removed =
        RemoveAll<game::CrowdSimple, game::RandomMove, game::BirdSystem, game::Rotator, game::BillboardSystem,
                  game::SefDestruction, PlayerSystem::FootSteps, TutorialSystem::TutorialManager,
                  TutorialSystem::Tutorial, TutorialSystem::ArrowGuideLine>(engine->activeScene());
    // Without this, a run that removed nothing would match the other and prove nothing.
    EXPECT_GT(removed, 10) << "level " << level << " has its movers, hints and guide";
  }
  tidy::Autoplay bot;
  bot.continueAfterSuccess = false;
  bool won = false;
  while (!won && engine->time().time < kLimit) {
    eng::InputFrame input;
    bot(*engine, input);
    engine->Frame(kFrame, input);
    // An event entry reads like "512 Success()"; the space before the name keeps out names that
    // merely end in Success.
    won = !trace.empty() && trace.back().find(" Success()") != std::string::npos;
  }
  // The sink is static and captures this call's locals by reference, so it must be gone before
  // they are.
  eng::EventBase::SetTraceSink(nullptr);
  EXPECT_TRUE(won) << "level " << level;
  return trace;
}

class ShowPieces : public ::testing::TestWithParam<const char*> {};

TEST_P(ShowPieces, LeaveTheLevelsEventTraceAsItIs) {
  const std::vector<std::string> with = Play(GetParam(), true);
  const std::vector<std::string> without = Play(GetParam(), false);
  // Two empty traces would also compare equal.
  ASSERT_GT(with.size(), 20u);
  // Entries carry their frame number, so an event that comes one frame later fails too.
  EXPECT_EQ(with, without);
}

INSTANTIATE_TEST_SUITE_P(Islands, ShowPieces,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
