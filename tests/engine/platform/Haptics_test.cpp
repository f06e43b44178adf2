#include "engine/core/Haptics.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

namespace eng {
namespace {

TEST(HapticsRecorder, KeepsPulsesClamped) {
  HapticsRecorder recorder;
  HapticsOutput& out = recorder;
  out.Play(25, 0.6f);
  out.Play(-5, 3.0f);
  ASSERT_EQ(recorder.pulses().size(), 2u);
  EXPECT_EQ(recorder.pulses()[0].durationMs, 25);
  EXPECT_FLOAT_EQ(recorder.pulses()[0].strength, 0.6f);
  EXPECT_EQ(recorder.pulses()[1].durationMs, 0);
  EXPECT_FLOAT_EQ(recorder.pulses()[1].strength, 1.0f);
}

// A platform replaces the set-up's in-memory store with its own: the old store must
// leave the frame, or its end-of-frame flush would run on a freed object.
class CountingPrefs : public Prefs {
 public:
  explicit CountingPrefs(int& writes) : writes_(writes) {}

 protected:
  void Write(const PrefsValues&) override { ++writes_; }

 private:
  int& writes_;
};

TEST(EngineServices, ReplacingASystemTakesTheOldOneOutOfTheFrame) {
  Engine engine;
  int firstWrites = 0, secondWrites = 0;
  engine.Provide<Prefs>(std::make_shared<CountingPrefs>(firstWrites));
  engine.Provide<Prefs>(std::make_shared<CountingPrefs>(secondWrites));
  engine.NewScene();
  engine.Get<Prefs>()->SetInt("Gold", 5);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(firstWrites, 0);
  EXPECT_EQ(secondWrites, 1);
}

}  // namespace
}  // namespace eng
