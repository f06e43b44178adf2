// Saved progress: the keys, their defaults and the values read back.
#include "game/core/SaveSystem.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"

using game::ParameterMode;
using game::StationMode;
using Quillfern::Utilities::SaveSystem;

namespace {
// Checks saved progress through both SaveSystem and the raw store beneath it. Operations go in
// through `save`, and the tests then look at `prefs` for the exact key and number, or read back
// through `save` for the meaning given to them. Both share one in-memory store that starts empty
// for each test, so the count of stored values shows whether an operation touched more than its
// own key.
struct Save : ::testing::Test {
  eng::MemoryPrefs prefs;
  SaveSystem save{&prefs};
};
}  // namespace

TEST_F(Save, AFreshInstallReadsDefaultsAndWritesNothing) {
  EXPECT_EQ(save.GetLevel(), 0);
  EXPECT_EQ(save.GetGolds(), 0);
  EXPECT_EQ(save.GetCapacityLevel(), 0);
  EXPECT_EQ(save.GetToolPower(), 0);
  EXPECT_EQ(save.GetToolRange(), 0);
  EXPECT_EQ(save.MachineCapacity(), 0);
  EXPECT_EQ(save.MachineSpeed(), 0);
  EXPECT_TRUE(save.VibrationEnabled());
  EXPECT_TRUE(save.HavetoUpgrade());
  EXPECT_FALSE(save.GetAllGamesPlayed(8));
  EXPECT_FALSE(save.GateUnlocked("North"));
  // Reading a default must not store it, otherwise merely looking at progress would create keys.
  EXPECT_TRUE(prefs.values().empty());
}

TEST_F(Save, EachOperationWritesItsKey) {
  // The key strings are what existing saves are found by, so renaming one would lose that
  // progress. The second argument of SaveGolds does not become part of the key.
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* key;
    int value;
  } cases[] = {
      {"NextLevel", [&] { save.NextLevel(); }, "Level", 1},
      {"AddCapacityLevel", [&] { save.AddCapacityLevel(); }, "CapacityLevel", 1},
      {"AddToolPower", [&] { save.AddToolPower(); }, "ToolPower", 1},
      {"AddToolRange", [&] { save.AddToolRange(); }, "ToolRange", 1},
      {"SaveMachineCapacity", [&] { save.SaveMachineCapacity(4); }, "MachineCapacity", 4},
      {"SaveMachineSpeed", [&] { save.SaveMachineSpeed(2); }, "MachineSpeed", 2},
      {"Upgraded", [&] { save.Upgraded(); }, "HavetoUpgrade", 1},
      {"SetAllGamesPlayed", [&] { save.SetAllGamesPlayed(12); }, "AllGamesOf_12_Levels_Played", 1},
      {"SaveGate", [&] { save.SaveGate("North"); }, "Gate_North", 1},
      {"SaveGolds", [&] { save.SaveGolds(12.7f, " AddGold"); }, "Gold", 12},
      {"ToggleVibration", [&] { save.ToggleVibration(); }, "Vibration", SaveSystem::disabled},
  };
  for (auto& c : cases) {
    prefs.DeleteAll();
    c.write();
    // A single value rules out side effects on other keys, and the fallback of -1 below tells a
    // missing key from a stored 0.
    EXPECT_EQ(prefs.values().size(), 1u) << c.what;
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.value) << c.what;
  }
}

TEST_F(Save, ReadsFollowTheStore) {
  save.AddCapacityLevel();
  save.AddCapacityLevel();
  save.AddToolRange();
  save.SaveMachineSpeed(5);
  EXPECT_EQ(save.GetCapacityLevel(), 2);
  EXPECT_EQ(save.GetParameterLevel(ParameterMode::Capacity), 2.0f);
  EXPECT_EQ(save.GetParameterLevel(ParameterMode::ToolPower), 0.0f);
  EXPECT_EQ(save.GetParameterLevel(ParameterMode::ToolRange), 1.0f);
  EXPECT_EQ(save.GetParameterLevel(ParameterMode::MachineSpeed), 5.0f);
  // A number outside the modes tested above reads as level 0.
  EXPECT_EQ(save.GetParameterLevel(static_cast<ParameterMode>(9)), 0.0f);
  save.SetAllGamesPlayed(8);
  EXPECT_TRUE(save.GetAllGamesPlayed(8));
  EXPECT_FALSE(save.GetAllGamesPlayed(9)) << "the record belongs to one list size";
  save.SaveGate("North");
  EXPECT_TRUE(save.GateUnlocked("North"));
  EXPECT_FALSE(save.GateUnlocked("South"));
}

TEST_F(Save, GoldIsSavedAsTheWholeNumberBelow) {
  save.SaveGolds(12.7f, " AddGold");
  // A second SaveSystem on the same store shows that 12 was really written and not just remembered
  // by the first object.
  EXPECT_EQ(SaveSystem(&prefs).GetGolds(), 12);
  // Gold is never stored below zero.
  save.SaveGolds(-0.5f, " UseGolds");
  // The whole number below -0.5 is -1, so this holds the floor at zero.
  EXPECT_EQ(save.GetGolds(), 0);
}

TEST_F(Save, TrashesAreNeverKept) {
  save.SaveTrashes(40);
  EXPECT_EQ(save.GetTrashes(), 0);
  EXPECT_TRUE(prefs.values().empty());
}

TEST_F(Save, StationsShareOneUnlockKey) {
  save.UnlockStation(StationMode::Shop);
  save.UnlockStation(StationMode::Idle);
  // Two different modes leave one entry, so unlocking either station marks the same record.
  EXPECT_EQ(prefs.values().size(), 1u);
  EXPECT_EQ(prefs.GetInt("StationUnlocked"), 1);
}

TEST_F(Save, VibrationTogglesBackAndForth) {
  save.ToggleVibration();
  // The stored number is inverted: 1 is off and 0 is on. A missing key, read as 0, therefore means
  // that vibration is on.
  EXPECT_EQ(prefs.GetInt("Vibration"), 1);
  EXPECT_FALSE(save.VibrationEnabled());
  save.ToggleVibration();
  EXPECT_EQ(prefs.GetInt("Vibration"), 0);
  EXPECT_TRUE(save.VibrationEnabled());
}

TEST(SaveWithoutStore, ReadsZeroAndDropsWrites) {
  // With no store, writes are dropped and reads fall back to zero, which for vibration means on.
  SaveSystem save(nullptr);
  save.NextLevel();
  EXPECT_EQ(save.GetLevel(), 0);
  EXPECT_TRUE(save.VibrationEnabled());
}

// What was paid for on one island is kept per thing and goes with that island only.
TEST_F(Save, AnIslandsPaidThingsAreKeptUntilThatIslandIsForgotten) {
  save.SavePaidGate("Level3", "WayGate");
  save.SaveBoughtStation("Level3", "RobotGarage");
  save.SaveZoneBricks("Level3", "Zones/Tower", 7);
  save.SavePaidGate("Level4", "WayGate");
  // This record has the island's name in its key but must survive ForgetIsland, so forgetting has
  // to tell it from the island's own purchases.
  save.SaveGate("Level3");  // the whole-scene record of an opened gate
  EXPECT_TRUE(save.GatePaid("Level3", "WayGate"));
  EXPECT_FALSE(save.GatePaid("Level3", "StarGate"));
  EXPECT_TRUE(save.StationBought("Level3", "RobotGarage"));
  EXPECT_FALSE(save.StationBought("Level4", "RobotGarage"));
  EXPECT_EQ(save.ZoneBricks("Level3", "Zones/Tower"), 7);

  save.ForgetIsland("Level3");
  EXPECT_FALSE(save.GatePaid("Level3", "WayGate"));
  EXPECT_FALSE(save.StationBought("Level3", "RobotGarage"));
  // A forgotten brick count reads as 0, the same as a zone never paid into.
  EXPECT_EQ(save.ZoneBricks("Level3", "Zones/Tower"), 0);
  EXPECT_TRUE(save.GatePaid("Level4", "WayGate")) << "another island's record stays";
  EXPECT_TRUE(save.GateUnlocked("Level3"));
}

TEST_F(Save, TotalsAddUpAndStopAtTheStoresCeiling) {
  // Each call adds to what is stored: 172 + 200 = 372 litter, 30 + 45 = 75 gold and 95 + 120 = 215
  // seconds.
  save.AddToTotals({.islands = 1, .litter = 172, .gold = 30, .landmarks = 0, .seconds = 95});
  save.AddToTotals({.islands = 1, .litter = 200, .gold = 45, .landmarks = 2, .seconds = 120});
  const SaveSystem::Totals sum = save.GetTotals();
  EXPECT_EQ(sum.islands, 2);
  EXPECT_EQ(sum.litter, 372);
  EXPECT_EQ(sum.gold, 75);
  EXPECT_EQ(sum.landmarks, 2);
  EXPECT_EQ(sum.seconds, 215);

  // Gold already stands at 75, so this sum passes the ceiling and must stop there. The next call
  // starts from the ceiling itself, and its -50 seconds must leave 215, not 165.
  save.AddToTotals({.gold = eng::Prefs::kMaxValue});
  save.AddToTotals({.gold = eng::Prefs::kMaxValue, .seconds = -50});
  EXPECT_EQ(save.GetTotals().gold, eng::Prefs::kMaxValue);
  EXPECT_EQ(save.GetTotals().seconds, 215) << "nothing is taken away";
}
