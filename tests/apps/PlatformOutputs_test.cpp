// The platform's own outputs (vibration, rumble, sound) reach the game: the game's
// set-up fills in only what the platform left out.
#include <gtest/gtest.h>

#include "apps/tidyisles/GameSetup.h"
#include "engine/audio/Audio.h"

namespace {

TEST(PlatformOutputs, GameSetUpKeepsWhatThePlatformProvided) {
  eng::Engine engine;
  auto haptics = std::make_shared<eng::HapticsRecorder>();
  auto audio = std::make_shared<eng::Audio>(engine);
  engine.Provide<eng::HapticsOutput>(haptics);
  engine.Provide(audio);
  tidy::GameConfig config;
  config.assetsDir = TIDY_SOURCE_DIR "/assets";
  tidy::SetUpGame(engine, config);
  EXPECT_EQ(engine.Get<eng::HapticsOutput>(), haptics.get());
  EXPECT_EQ(engine.Get<eng::Audio>(), audio.get());
}

TEST(PlatformOutputs, WithoutThePlatformHeadlessStandInsAreProvided) {
  eng::Engine engine;
  tidy::GameConfig config;
  config.assetsDir = TIDY_SOURCE_DIR "/assets";
  tidy::SetUpGame(engine, config);
  EXPECT_NE(dynamic_cast<eng::HapticsRecorder*>(engine.Get<eng::HapticsOutput>()), nullptr);
  EXPECT_NE(engine.Get<eng::Audio>(), nullptr);
}

}  // namespace
