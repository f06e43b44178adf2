// The game's saved progress: the only code that touches the engine's preference store.
// It names the keys, gives their defaults and turns the stored integers into the values
// the game works with. Every read goes to the store; nothing is cached here.
//
//   Quillfern::Utilities::SaveSystem save(engine());
//   save.AddCapacityLevel();
//
// Without a store (an engine that provides none) every key reads 0 and writes are
// dropped.
#pragma once
#include <string>
#include <string_view>

#include "game/core/GameTypes.h"

namespace eng {
class Engine;
class Prefs;
}  // namespace eng

namespace Quillfern::Utilities {

class SaveSystem {
 public:
  // Stored values of the "Vibration" key (light came later, so old saves read on).
  static constexpr int enabled = 0;
  static constexpr int disabled = 1;
  static constexpr int light = 2;
  static constexpr std::string_view Vibration = "Vibration";

  explicit SaveSystem(eng::Prefs* prefs) : prefs_(prefs) {}
  explicit SaveSystem(const eng::Engine& engine);

  // Levels finished. Moving on to the next level also ends the finished mark.
  int GetLevel() const;
  void NextLevel();
  // Set when a level's success panel comes up and it has not been left yet, so a
  // restart there moves on instead of playing it again.
  void SetLevelFinished();
  bool LevelFinished() const;
  // A finished level played again from its success panel: a restart resumes the replay
  // and its finish counts no second island; moving on ends it.
  void SetReplaying();
  bool Replaying() const;
  // The level drawn at random that is being played (0: none), so a restart comes back
  // to it; moving on to the next level forgets it.
  void SetRandomLevel(int scene);
  int RandomLevel() const;
  // Whether every level of a list of total scenes has been played in order.
  void SetAllGamesPlayed(int total);
  bool GetAllGamesPlayed(int total) const;

  // True until the first upgrade is bought.
  bool HavetoUpgrade() const;
  void Upgraded();
  // One key for every station: the mode is not part of it.
  void UnlockStation(game::StationMode mode);

  // Saves the largest whole number not above gold, at most MaxGolds (the store's
  // ceiling); method names the caller (not stored).
  static constexpr int MaxGolds = 1'000'000'000;
  void SaveGolds(double gold, std::string_view method);
  int GetGolds() const;
  // Trashes are never kept between runs.
  void SaveTrashes(int trashes) {}
  int GetTrashes() const { return 0; }

  void AddToolPower();
  void AddCapacityLevel();
  void AddToolRange();
  int GetToolPower() const;
  int GetCapacityLevel() const;
  int GetToolRange() const;
  // Levels of the idle machine last entered or upgraded.
  void SaveMachineCapacity(int MachineCapacity);
  void SaveMachineSpeed(int MachineSpeed);
  int MachineCapacity() const;
  int MachineSpeed() const;
  float GetParameterLevel(game::ParameterMode mode) const;

  void SaveGate(std::string_view name);
  bool GateUnlocked(std::string_view name) const;

  // What was paid for on the island being played (its scene name), kept through a
  // restart so nothing is paid twice, and forgotten once the island is finished.
  void SavePaidGate(std::string_view island, std::string_view gate);
  bool GatePaid(std::string_view island, std::string_view gate) const;
  void SaveBoughtStation(std::string_view island, std::string_view station);
  bool StationBought(std::string_view island, std::string_view station) const;
  void SaveZoneBricks(std::string_view island, std::string_view zone, int bricks);
  int ZoneBricks(std::string_view island, std::string_view zone) const;
  // A land tile bought: the side it was laid from (tile and side as one number), kept
  // plus 1 so that 0 means no such tile.
  void SaveLandTile(std::string_view island, std::string_view grid, int tile, int from);
  int LandTileFrom(std::string_view island, std::string_view grid, int tile) const;
  // Seconds played and gold earned on the island so far, for its success panel.
  void SaveIslandFigures(std::string_view island, int seconds, int gold);
  int IslandSeconds(std::string_view island) const;
  int IslandGold(std::string_view island) const;
  void ForgetIsland(std::string_view island);

  // The player's sums over every island finished, shown by the finale.
  struct Totals {
    int islands = 0;
    int litter = 0;  // load units sold
    int gold = 0;    // gold earned
    int landmarks = 0;
    int seconds = 0;
  };
  Totals GetTotals() const;
  // Each sum stops at the store's ceiling.
  void AddToTotals(const Totals& island);
  void SetFinaleShown();
  bool FinaleShown() const;

  // Off flips to full, full or light to off.
  void ToggleVibration();
  bool VibrationEnabled() const;
  void SetHaptics(game::HapticsStrength strength);
  game::HapticsStrength Haptics() const;

  // Player settings of the settings panel, stored like "Vibration": a save without
  // them reads as on.
  static constexpr std::string_view Sound = "SoundEffects";
  static constexpr std::string_view Music = "MusicLoop";
  void ToggleSound();
  bool SoundEnabled() const;
  void ToggleMusic();
  bool MusicEnabled() const;
  // Comfort settings, 0 (the default) off and 1 on.
  static constexpr std::string_view ReduceMotionKey = "ReduceMotion";
  static constexpr std::string_view LargerTextKey = "LargerText";
  void SetReduceMotion(bool on);
  bool ReduceMotion() const;
  void SetLargerText(bool on);
  bool LargerText() const;
  // Forgets every level, coin, upgrade, station and gate; the player's settings stay.
  void ResetProgress();

  // The keys, for tests and tools.
  static std::string AllGamesPlayedKey(int total);
  static std::string GateKey(std::string_view name);

 private:
  int Get(std::string_view key) const;
  void Set(std::string_view key, int value);
  void Increment(std::string_view key);

  eng::Prefs* prefs_;
};

}  // namespace Quillfern::Utilities
