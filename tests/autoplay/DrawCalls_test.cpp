// Every island draws in at most 40 GL calls a frame, however many pieces it has: the bot
// plays each one to its success panel (or ten minutes) and the worst frame's count is
// checked and printed. Whether the bot wins is the level tests' business.
//   build/release/tests/test_autoplay --gtest_filter='Islands/DrawCalls.*'
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/render/Renderer.h"
#include "tests/autoplay/LevelRun.h"

namespace {

using autoplay_test::Heard;
using autoplay_test::kFrame;
using autoplay_test::kLimit;

// One call is kept for stretching a scene drawn below full resolution over the screen.
constexpr int kMostDrawCalls = 40 - 1;

std::string Batches(const eng::Renderer& r) {
  static const char* kPasses[] = {"opaque", "shadow", "transparent"};
  std::ostringstream out;
  for (const eng::DrawBatch& b : r.drawList().batches)
    out << "  " << kPasses[static_cast<int>(b.pass)] << (b.merged ? " merged" : "") << " mesh " << b.mesh << " ("
        << r.meshes().Get(b.mesh).triangleCount() << " triangles) x" << b.instanceCount << ", " << b.slotCount
        << " texture(s)\n";
  return out.str();
}

class DrawCalls : public ::testing::TestWithParam<const char*> {};

TEST_P(DrawCalls, StayWithinBudgetOnEveryFrameOfAPlaythrough) {
  auto engine = autoplay_test::FreshHeadlessGame();
  Heard heard;
  tidy::LoadSceneFileNow(*engine, std::string("assets/scenes/") + GetParam() + ".json");
  tidy::Autoplay bot;
  bot.continueAfterSuccess = false;
  const eng::Renderer& renderer = *engine->Get<eng::Renderer>();
  eng::RenderStats worst;
  int64_t worstFrame = 0;
  std::string worstBatches;
  while (!heard.success && engine->time().time < kLimit) {
    eng::InputFrame input;
    bot(*engine, input);
    engine->Frame(kFrame, input);
    const eng::RenderStats s = renderer.stats();
    if (s.drawCalls <= worst.drawCalls) continue;
    worst = s;
    worstFrame = engine->time().frameCount;
    if (s.drawCalls > kMostDrawCalls) worstBatches = Batches(renderer);
  }
  EXPECT_GT(worst.sceneDrawCalls, 0);
  EXPECT_LE(worst.drawCalls, kMostDrawCalls) << "frame " << worstFrame << ":\n" << worstBatches;
  std::cout << "[ " << GetParam() << " ] at most " << worst.drawCalls << " draw calls a frame (frame " << worstFrame
            << ": " << worst.sceneDrawCalls << " scene, " << worst.overlayDrawCalls << " interface; " << worst.instances
            << " instances)\n";
}

INSTANTIATE_TEST_SUITE_P(Islands, DrawCalls,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
