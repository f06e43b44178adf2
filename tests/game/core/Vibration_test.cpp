// The haptics manager and the gate in front of it: what is played, what is logged.
#include "game/core/Vibration.h"

#include <gtest/gtest.h>

#include "game/core/SaveSystem.h"
#include "tests/game/core/HapticsProbe.h"

using game::ImpactType;
using Quillfern::Managers::Vibration;
using Quillfern::Managers::VibrationManager;

namespace {
// Checks haptics in two layers against an output that records pulses. The manager turns an impact
// kind into a pulse at once, while the gate in front of it first applies the saved strength, the
// 100 ms window and the eight-second rule for repeated kinds. Tests call the manager directly for
// pulses and log lines, and go through the gate for pacing. Time moves only with engine.Frame, so
// a window opens or closes only when a test steps past it.
struct Haptics : HapticsProbe {
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto& l : engine.log().Lines()) out.push_back(l.text);
    return out;
  }
};
}  // namespace

TEST_F(Haptics, EachImpactKindPlaysItsOwnPulse) {
  for (int t = 0; t < 5; ++t) {
    ClearImpacts();
    manager->Impact(static_cast<ImpactType>(t));
    EXPECT_EQ(Impacts(static_cast<ImpactType>(t)), 1) << t;
    // The total beside the count for one kind shows that no second kind was played along with it.
    EXPECT_EQ(Impacts(), 1) << t;
  }
  ClearImpacts();
  // Values outside 0 to 4 name no kind and must be ignored without a pulse.
  for (int bad : {-1, 5, 99}) manager->Impact(static_cast<ImpactType>(bad));
  EXPECT_EQ(Impacts(), 0);
}

TEST_F(Haptics, VerboseLoggingDecidesTheLinesNotThePulses) {
  // Drops lines logged during set-up, so that the comparisons below see only what the calls write.
  engine.log().Clear();
  manager->Impact(ImpactType::Soft);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Impacts(ImpactType::Soft), 1);
  manager->verboseLogging = true;
  manager->Impact(ImpactType::Heavy);
  // An unknown kind is silent in the log as well: the expected list has no line for it.
  manager->Impact(static_cast<ImpactType>(7));
  manager->CustomImpact(0.5f, 1);
  manager->ContinuousVibration(0.25f, 0.5f, 2);
  manager->Selection();
  manager->Success();
  manager->Warning();
  manager->Failure();
  manager->Explosion();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "[Quillfern/Haptics] Heavy impact",
                         "[Quillfern/Haptics] Custom impact - intensity: 0.5 sharpness: 1",
                         "[Quillfern/Haptics] Continuous vibration - intensity: 0.25 sharpness: 0.5 duration: 2",
                         "[Quillfern/Haptics] Selection",
                         "[Quillfern/Haptics] Success pattern",
                         "[Quillfern/Haptics] Warning pattern",
                         "[Quillfern/Haptics] Fail pattern",
                         "[Quillfern/Haptics] Explosion effect",
                     }));
  // The two are the Soft and Heavy impacts. The custom, continuous and pattern calls only write
  // their lines.
  EXPECT_EQ(Impacts(), 2) << "the patterns play nothing";
}

TEST_F(Haptics, InitNamesAnUnnamedManagerAfterItsObject) {
  auto* m = engine.activeScene().CreateObject("Haptics")->AddComponent<VibrationManager>();
  m->verboseLogging = true;
  engine.log().Clear();
  m->Init();
  EXPECT_EQ(m->managerName, "Unknown Manager (Haptics)");
  // The new name already stands in the prefix of this line, so Init must settle the name before it
  // logs.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[Quillfern/Unknown Manager (Haptics)] Initializing..."}));
  EXPECT_EQ(VibrationManager::instance.get(), m);
  EXPECT_EQ(&m->gameObject().scene(), &engine.persistentScene()) << "kept across scene loads";
}

TEST_F(Haptics, ToggleEnabledFlipsAndLogs) {
  manager->verboseLogging = true;
  engine.log().Clear();
  // The flag starts off, so the first toggle logs True and the second brings it back to False.
  manager->ToggleEnabled();
  manager->ToggleEnabled();
  EXPECT_FALSE(manager->IsEnabled());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[Quillfern/Haptics] Enabled is: True",
                                               "[Quillfern/Haptics] Enabled is: False"}));
}

TEST_F(Haptics, TheHudsToggleTwiceReturnsTheGateToVibrating) {
  Quillfern::Utilities::SaveSystem save(engine);
  // The gate keeps its own copy of the setting, read when it is created, so the saved value and
  // the gate are toggled together to stay in step.
  save.ToggleVibration();
  gate->ToggleVibration();
  gate->Vibrate(ImpactType::Soft);
  EXPECT_EQ(Impacts(), 0);
  save.ToggleVibration();
  gate->ToggleVibration();
  gate->Vibrate(ImpactType::Soft);
  // The Soft request refused while off did not start the eight-second wait, otherwise this one
  // would be dropped.
  EXPECT_EQ(Impacts(), 1);
}

TEST_F(Haptics, AGateReadsTheSavedSettingWhenCreated) {
  // The setting is saved before the component is added, because a gate takes it over at creation.
  Quillfern::Utilities::SaveSystem(engine).ToggleVibration();
  auto* later = engine.activeScene().CreateObject("Gate2")->AddComponent<Vibration>();
  EXPECT_FALSE(later->vibrationEnabled);
  EXPECT_EQ(Vibration::instance.get(), later) << "the newest gate";
  later->Vibrate(ImpactType::Soft);
  EXPECT_EQ(Impacts(), 0);
}

TEST(HapticsWithoutManager, AGateMadeBeforeAnyManagerStaysSilent) {
  // Uses a bare engine in place of the fixture, which would bring a manager. The recorder is still
  // provided, so that silence can be measured.
  eng::Engine engine;
  auto recorder = std::make_shared<eng::HapticsRecorder>();
  engine.Provide<eng::HapticsOutput>(recorder);
  auto* gate = engine.activeScene().CreateObject("Gate")->AddComponent<Vibration>();
  EXPECT_TRUE(gate->vibrationEnabled) << "no store: vibration reads on";
  gate->Vibrate(ImpactType::Medium);
  EXPECT_TRUE(recorder->pulses().empty());
}

// Requests at the same moments a game makes them: a burst, a shake with an explosion, a
// kind asked for again and again.
TEST_F(Haptics, RequestsWithin100MsAreOnePulseAndTheStrongerLands) {
  gate->Vibrate(ImpactType::Soft);
  gate->Vibrate(ImpactType::Soft);
  gate->Vibrate(ImpactType::Light);
  EXPECT_EQ(Impacts(), 1) << "a burst in one moment is one pulse";
  // 0.2 s is past the 100 ms window, so Medium plays at once and only Heavy has to wait.
  engine.Frame(0.2f);
  ClearImpacts();
  gate->Vibrate(ImpactType::Medium);  // the camera shake, then the gate's explosion
  gate->Vibrate(ImpactType::Heavy);
  EXPECT_EQ(Impacts(), 1);
  engine.Frame(0.05f);
  EXPECT_EQ(Impacts(), 1) << "held while the 100 ms last";
  // 0.05 + 0.06 = 0.11 s since the Medium pulse, just past the window, so the held Heavy is
  // released by the frame itself without a new request.
  engine.Frame(0.06f);
  EXPECT_EQ(Impacts(ImpactType::Medium), 1);
  EXPECT_EQ(Impacts(ImpactType::Heavy), 1) << "the stronger one is played once the window is over";
  engine.Frame(0.2f);
  EXPECT_EQ(Impacts(), 2) << "and only once";
}

TEST_F(Haptics, TheSameKindAgainWithinEightSecondsIsNotPlayed) {
  gate->Vibrate(ImpactType::Soft);
  // One second is past the 100 ms window but within the eight seconds, so only the rule on
  // repeated kinds can stop the second Soft.
  engine.Frame(1);
  gate->Vibrate(ImpactType::Soft);
  gate->Vibrate(ImpactType::Heavy);
  EXPECT_EQ(Impacts(ImpactType::Soft), 1);
  EXPECT_EQ(Impacts(ImpactType::Heavy), 1) << "another kind still plays";
  // Makes nine seconds in all since the first Soft pulse.
  for (int i = 0; i < 8; ++i) engine.Frame(1);
  gate->Vibrate(ImpactType::Soft);
  EXPECT_EQ(Impacts(ImpactType::Soft), 2);
}

// Off, light and full as saved: light plays each pulse at half its strength and length,
// and an old save's "on" reads as full.
TEST_F(Haptics, TheSavedStrengthDecidesHowEachPulseFeels) {
  Quillfern::Utilities::SaveSystem save(engine);
  // The expected figures come from the manager's own pulse, so retuning Heavy does not break this
  // test.
  const auto heavy = *VibrationManager::PulseOf(ImpactType::Heavy);
  // `share` scales the strength. Light halves the length in whole milliseconds, so an odd length
  // rounds down.
  struct Case {
    game::HapticsStrength strength;
    int pulses, durationMs;
    float share;
  } cases[] = {{game::HapticsStrength::Full, 1, heavy.durationMs, 1},
               {game::HapticsStrength::Light, 1, heavy.durationMs / 2, 0.5f},
               {game::HapticsStrength::Off, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::EnumName(c.strength));
    save.SetHaptics(c.strength);
    // Each row needs a new gate: it reads the strength just saved, and it has not yet played
    // Heavy, which would otherwise be refused as a repeat at the same moment.
    auto* fresh = engine.activeScene().CreateObject("Fresh")->AddComponent<Vibration>();
    haptics->Clear();
    fresh->Vibrate(ImpactType::Heavy);
    // Stops the test on a wrong count, since the lines below read the first pulse.
    ASSERT_EQ(haptics->pulses().size(), size_t(c.pulses));
    if (c.pulses == 0) continue;
    EXPECT_EQ(haptics->pulses()[0].durationMs, c.durationMs);
    EXPECT_FLOAT_EQ(haptics->pulses()[0].strength, heavy.strength * c.share);
  }
  prefs.SetInt(Quillfern::Utilities::SaveSystem::Vibration, Quillfern::Utilities::SaveSystem::enabled);
  EXPECT_EQ(save.Haptics(), game::HapticsStrength::Full);
  EXPECT_TRUE(save.VibrationEnabled());
  save.SetHaptics(game::HapticsStrength::Light);
  EXPECT_TRUE(save.VibrationEnabled()) << "light is on for the HUD's icon";
  // Toggling does not remember light: from Light it goes to Off, and the next toggle gives Full.
  save.ToggleVibration();
  EXPECT_EQ(save.Haptics(), game::HapticsStrength::Off) << "the HUD's button turns light off";
  save.ToggleVibration();
  EXPECT_EQ(save.Haptics(), game::HapticsStrength::Full);
}
