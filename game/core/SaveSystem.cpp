/*
 * Turns the game's progress and settings into integer keys of the preference store and back.
 * Single values are read through Get and written through Set, while deletions and the walks over
 * the whole store in ForgetIsland and ResetProgress use prefs_ directly. An absent key reads 0, so
 * each value is encoded to make 0 the right answer for a fresh save. Records of one island carry
 * its name in the key, so they can be found by prefix and dropped together.
 */
#include "game/core/SaveSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsReportStore.h"

namespace Quillfern::Utilities {

namespace {
// These strings are the save format: rename one and the value in existing saves is no longer found
// and reads 0.
constexpr std::string_view kLevel = "Level";
constexpr std::string_view kHavetoUpgrade = "HavetoUpgrade";
constexpr std::string_view kStationUnlocked = "StationUnlocked";
constexpr std::string_view kGold = "Gold";
constexpr std::string_view kToolPower = "ToolPower";
constexpr std::string_view kCapacityLevel = "CapacityLevel";
constexpr std::string_view kToolRange = "ToolRange";
constexpr std::string_view kMachineCapacity = "MachineCapacity";
constexpr std::string_view kMachineSpeed = "MachineSpeed";
constexpr std::string_view kLevelFinished = "LevelFinished";
constexpr std::string_view kRandomLevel = "RandomLevel";
constexpr std::string_view kReplaying = "Replaying";
constexpr std::string_view kFinaleShown = "FinaleShown";
constexpr std::string_view kTotalIslands = "TotalIslands";
constexpr std::string_view kTotalLitter = "TotalLitter";
constexpr std::string_view kTotalGold = "TotalGold";
constexpr std::string_view kTotalLandmarks = "TotalLandmarks";
constexpr std::string_view kTotalSeconds = "TotalSeconds";
constexpr std::string_view kStationBought = "StationUnlocked_";
constexpr std::string_view kZoneBricks = "Zone_";
constexpr std::string_view kLandTile = "Land_";
constexpr std::string_view kIslandFigures = "Island_";

// One island's record of a thing: prefix, island, "/", the thing's name.
std::string IslandKey(std::string_view prefix, std::string_view island, std::string_view name) {
  // "Zone_", "Isle2" and "Dock" give "Zone_Isle2/Dock". The slash closes the island's name, so a
  // search for the records of Isle1 does not also match those of Isle10.
  return std::string(prefix) + std::string(island) + "/" + std::string(name);
}
}  // namespace

// The store is borrowed, not owned, so it must outlive this object.
SaveSystem::SaveSystem(const eng::Engine& engine) : prefs_(engine.Get<eng::Prefs>()) {}

int SaveSystem::Get(std::string_view key) const { return prefs_ ? prefs_->GetInt(key) : 0; }

void SaveSystem::Set(std::string_view key, int value) {
  if (prefs_) prefs_->SetInt(key, value);
}

void SaveSystem::Increment(std::string_view key) { Set(key, Get(key) + 1); }

int SaveSystem::GetLevel() const { return Get(kLevel); }
void SaveSystem::NextLevel() {
  Set(kLevel, GetLevel() + 1);
  if (!prefs_) return;
  // Left behind, the finished mark would make LevelToResume count one more level, the random level
  // would be resumed again, and the replay mark would keep the next island out of the totals.
  prefs_->DeleteKey(kLevelFinished);
  prefs_->DeleteKey(kRandomLevel);
  prefs_->DeleteKey(kReplaying);
}
void SaveSystem::SetLevelFinished() { Set(kLevelFinished, 1); }
bool SaveSystem::LevelFinished() const { return Get(kLevelFinished) == 1; }
// Ending the finished mark is what makes a restart come back to this level. The replay mark
// outlasts the next SetLevelFinished, so however often the level is replayed, its island is
// counted once, until NextLevel clears it.
void SaveSystem::SetReplaying() {
  Set(kReplaying, 1);
  if (prefs_) prefs_->DeleteKey(kLevelFinished);
}
bool SaveSystem::Replaying() const { return Get(kReplaying) == 1; }
void SaveSystem::SetRandomLevel(int scene) { Set(kRandomLevel, scene); }
int SaveSystem::RandomLevel() const { return Get(kRandomLevel); }

// The list's length is part of the key, so a list that grows starts with its own unset flag: after
// 20 scenes are played through, a list of 25 reads "AllGamesOf_25_Levels_Played" as 0 and GetLevel
// goes on in order from the saved counter.
std::string SaveSystem::AllGamesPlayedKey(int total) {
  return "AllGamesOf_" + std::to_string(total) + "_Levels_Played";
}
void SaveSystem::SetAllGamesPlayed(int total) { Set(AllGamesPlayedKey(total), 1); }
bool SaveSystem::GetAllGamesPlayed(int total) const { return Get(AllGamesPlayedKey(total)) == 1; }

// Stored the other way round from its name: 0 means the upgrade is still to come, so a fresh save
// answers true.
bool SaveSystem::HavetoUpgrade() const { return Get(kHavetoUpgrade) == 0; }
void SaveSystem::Upgraded() { Set(kHavetoUpgrade, 1); }
void SaveSystem::UnlockStation(game::StationMode) { Set(kStationUnlocked, 1); }

// The header only forward-declares Prefs and so repeats its ceiling as a number; the build stops
// here if the two ever differ.
static_assert(SaveSystem::MaxGolds == eng::Prefs::kMaxValue);

// Held to the store's range before the cast, which is undefined beyond an int.
void SaveSystem::SaveGolds(double gold, std::string_view) {
  // 12.9 is saved as 12. A debt of -0.5 floors to -1 and is saved as 0, and NaN fails both
  // comparisons below, which also gives 0.
  const double whole = std::floor(gold);
  Set(kGold, whole >= MaxGolds ? MaxGolds : whole > 0 ? static_cast<int>(whole) : 0);
}
int SaveSystem::GetGolds() const { return Get(kGold); }

void SaveSystem::AddToolPower() { Increment(kToolPower); }
void SaveSystem::AddCapacityLevel() { Increment(kCapacityLevel); }
void SaveSystem::AddToolRange() { Increment(kToolRange); }
int SaveSystem::GetToolPower() const { return Get(kToolPower); }
int SaveSystem::GetCapacityLevel() const { return Get(kCapacityLevel); }
int SaveSystem::GetToolRange() const { return Get(kToolRange); }

void SaveSystem::SaveMachineCapacity(int MachineCapacity) { Set(kMachineCapacity, MachineCapacity); }
void SaveSystem::SaveMachineSpeed(int MachineSpeed) { Set(kMachineSpeed, MachineSpeed); }
int SaveSystem::MachineCapacity() const { return Get(kMachineCapacity); }
int SaveSystem::MachineSpeed() const { return Get(kMachineSpeed); }

float SaveSystem::GetParameterLevel(game::ParameterMode mode) const {
  switch (mode) {
    case game::ParameterMode::Capacity:
      return static_cast<float>(GetCapacityLevel());
    case game::ParameterMode::ToolPower:
      return static_cast<float>(GetToolPower());
    case game::ParameterMode::ToolRange:
      return static_cast<float>(GetToolRange());
    case game::ParameterMode::MachineCapacity:
      return static_cast<float>(MachineCapacity());
    case game::ParameterMode::MachineSpeed:
      return static_cast<float>(MachineSpeed());
  }
  // Reached only by a mode that has no case above.
  return 0;
}

// No island in this key: a gate "North" is "Gate_North" here but "Gate_Isle2/North" in
// SavePaidGate, which is why ForgetIsland clears the second and not the first.
std::string SaveSystem::GateKey(std::string_view name) { return "Gate_" + std::string(name); }
void SaveSystem::SaveGate(std::string_view name) { Set(GateKey(name), 1); }
bool SaveSystem::GateUnlocked(std::string_view name) const { return Get(GateKey(name)) == 1; }

void SaveSystem::SavePaidGate(std::string_view island, std::string_view gate) {
  Set(IslandKey("Gate_", island, gate), 1);
}
bool SaveSystem::GatePaid(std::string_view island, std::string_view gate) const {
  return Get(IslandKey("Gate_", island, gate)) == 1;
}
void SaveSystem::SaveBoughtStation(std::string_view island, std::string_view station) {
  Set(IslandKey(kStationBought, island, station), 1);
}
bool SaveSystem::StationBought(std::string_view island, std::string_view station) const {
  return Get(IslandKey(kStationBought, island, station)) == 1;
}
// bricks replaces the stored count and is not added to it.
void SaveSystem::SaveZoneBricks(std::string_view island, std::string_view zone, int bricks) {
  Set(IslandKey(kZoneBricks, island, zone), bricks);
}
int SaveSystem::ZoneBricks(std::string_view island, std::string_view zone) const {
  return Get(IslandKey(kZoneBricks, island, zone));
}

// Tile 7 of grid "Shore" laid from 0 is kept as 1 under "Land_Isle2/Shore#7". LandTileFrom takes
// the 1 off again, so an absent key comes back as -1, distinct from a real 0.
void SaveSystem::SaveLandTile(std::string_view island, std::string_view grid, int tile, int from) {
  Set(IslandKey(kLandTile, island, std::string(grid) + "#" + std::to_string(tile)), from + 1);
}
int SaveSystem::LandTileFrom(std::string_view island, std::string_view grid, int tile) const {
  return Get(IslandKey(kLandTile, island, std::string(grid) + "#" + std::to_string(tile))) - 1;
}

void SaveSystem::SaveIslandFigures(std::string_view island, int seconds, int gold) {
  Set(IslandKey(kIslandFigures, island, "Seconds"), seconds);
  Set(IslandKey(kIslandFigures, island, "Gold"), gold);
}
int SaveSystem::IslandSeconds(std::string_view island) const {
  return Get(IslandKey(kIslandFigures, island, "Seconds"));
}
int SaveSystem::IslandGold(std::string_view island) const { return Get(IslandKey(kIslandFigures, island, "Gold")); }

// The whole-scene "Gate_" record of an opened gate stays: it is not the island's.
void SaveSystem::ForgetIsland(std::string_view island) {
  if (!prefs_) return;
  // Keys are gathered first and deleted afterwards, so the store's values are not changed while
  // they are being walked.
  std::vector<std::string> keys;
  for (std::string_view prefix : {std::string_view("Gate_"), kStationBought, kZoneBricks, kLandTile, kIslandFigures}) {
    const std::string start = IslandKey(prefix, island, "");
    for (const auto& [key, value] : prefs_->values())
      if (key.starts_with(start)) keys.push_back(key);
  }
  for (const std::string& key : keys) prefs_->DeleteKey(key);
}

SaveSystem::Totals SaveSystem::GetTotals() const {
  // Filled by position, so this order must stay that of the fields in Totals.
  return {Get(kTotalIslands), Get(kTotalLitter), Get(kTotalGold), Get(kTotalLandmarks), Get(kTotalSeconds)};
}

void SaveSystem::AddToTotals(const Totals& island) {
  auto add = [this](std::string_view key, int amount) {
    // Summed in 64 bits so the addition cannot overflow before it is capped: 999,999,990 plus 25
    // is saved as 1,000,000,000. A negative amount counts as 0, so a total never shrinks here.
    const int64_t sum = static_cast<int64_t>(Get(key)) + std::max(amount, 0);
    Set(key, static_cast<int>(std::min<int64_t>(sum, eng::Prefs::kMaxValue)));
  };
  add(kTotalIslands, island.islands);
  add(kTotalLitter, island.litter);
  add(kTotalGold, island.gold);
  add(kTotalLandmarks, island.landmarks);
  add(kTotalSeconds, island.seconds);
}

void SaveSystem::SetFinaleShown() { Set(kFinaleShown, 1); }
bool SaveSystem::FinaleShown() const { return Get(kFinaleShown) == 1; }

// Light is not remembered across the switch: light goes to off, and the next toggle gives full.
void SaveSystem::ToggleVibration() { Set(Vibration, VibrationEnabled() ? disabled : enabled); }
bool SaveSystem::VibrationEnabled() const { return Haptics() != game::HapticsStrength::Off; }

void SaveSystem::SetHaptics(game::HapticsStrength strength) {
  switch (strength) {
    case game::HapticsStrength::Off:
      return Set(Vibration, disabled);
    case game::HapticsStrength::Light:
      return Set(Vibration, light);
    case game::HapticsStrength::Full:
      return Set(Vibration, enabled);
  }
}

// An unknown stored value reads as full, like a save without the key.
game::HapticsStrength SaveSystem::Haptics() const {
  switch (Get(Vibration)) {
    case disabled:
      return game::HapticsStrength::Off;
    case light:
      return game::HapticsStrength::Light;
    default:
      return game::HapticsStrength::Full;
  }
}

void SaveSystem::SetReduceMotion(bool on) { Set(ReduceMotionKey, on ? 1 : 0); }
bool SaveSystem::ReduceMotion() const { return Get(ReduceMotionKey) == 1; }
void SaveSystem::SetLargerText(bool on) { Set(LargerTextKey, on ? 1 : 0); }
bool SaveSystem::LargerText() const { return Get(LargerTextKey) == 1; }

void SaveSystem::ToggleSound() { Set(Sound, SoundEnabled() ? disabled : enabled); }
bool SaveSystem::SoundEnabled() const { return Get(Sound) == enabled; }
void SaveSystem::ToggleMusic() { Set(Music, MusicEnabled() ? disabled : enabled); }
bool SaveSystem::MusicEnabled() const { return Get(Music) == enabled; }

// Progress goes; the settings and the report flags (the consent answer) stay.
void SaveSystem::ResetProgress() {
  if (!prefs_) return;
  // Read before DeleteAll wipes the store, and in the same order as the keys array below, since
  // the two are matched by index. A setting added to one must be added to the other at the same
  // place.
  const int settings[] = {Get(Vibration), Get(Sound), Get(Music), Get(ReduceMotionKey), Get(LargerTextKey)};
  eng::PrefsValues reportFlags;
  for (const auto& [key, value] : prefs_->values())
    if (key.starts_with(eng::PrefsReportStore::kKeyPrefix)) reportFlags.emplace(key, value);
  prefs_->DeleteAll();
  const std::string_view keys[] = {Vibration, Sound, Music, ReduceMotionKey, LargerTextKey};
  for (size_t i = 0; i < std::size(keys); ++i)
    if (settings[i] != enabled) Set(keys[i], settings[i]);
  for (const auto& [key, value] : reportFlags) prefs_->SetInt(key, value);
}

}  // namespace Quillfern::Utilities
