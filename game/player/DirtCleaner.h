// The sweeper on the player character. Once the sweeper is picked up, a row of brush
// points along its blade sweeps up every piece that comes within `clearRange` of any of
// them: the piece fades out (or vanishes) and is handed to the player's collecting as if
// a machine had delivered it. Each sweep keeps the "Cleaning" flag up for half a second
// and plays the sweeping effects; the tool-range upgrade stretches the blade.
//
// The brush points are children of `brushRoot`, so they move with the blade. They are
// spread from `brushStart` towards `brushEnd` at i / `brushAccuracy`: the last point sits
// one step short of `brushEnd`, so put `brushEnd` that step past the blade's visible end.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class ParticleSystem;
}
namespace PlayerSystem {
class Player;
}

namespace game {

class CurrencyManager;
class Piece;
class Spawner;

class DirtCleaner : public eng::Component {
 public:
  static constexpr int kMinBrushPoints = 2;
  static constexpr int kDefaultBrushPoints = 10;
  static constexpr float kCleaningTime = 0.5f;   // "Cleaning" stays up this long after a sweep
  static constexpr float kRangeStretch = 0.15f;  // blade x scale per tool-range level

  // Level data.
  eng::Ref<eng::Transform> brushStart;
  eng::Ref<eng::Transform> brushEnd;
  eng::Ref<eng::Transform> brushRoot;
  int brushAccuracy = kDefaultBrushPoints;
  float clearRange = 0.5f;
  std::vector<eng::Ref<eng::ParticleSystem>> sweepingEffect;
  eng::Ref<eng::Transform> sweeperRoot;  // the model stretched along x by the tool range

  static void Fields(eng::FieldList<DirtCleaner>& f);
  static void Methods(eng::MethodList<DirtCleaner>& m);

  void Start() override;
  void OnDisable() override;
  void Update() override;

  // Sweeping right now; drives the character's sweeping animation.
  bool Cleaning() const { return cleaning; }
  bool WithTool() const { return withTool; }
  const std::vector<eng::Ref<eng::Transform>>& BrushPoints() const { return brushPoints; }

  // Re-applies the tool range and puts every brush point back along the blade. The HUD
  // calls it after a tool-range upgrade.
  void RePosBrushPoints();

  void PickTool(ToolKind toolKind, eng::GameObject* obj, bool picked);

 private:
  void ApplyToolRange();
  bool BladeReady();
  void MakeBrush();
  eng::Vec3 PointAt(int i) const;
  void PlayEffects(bool play);
  // The ball round the brush: only pieces inside it are worth testing point by point.
  struct Blade {
    eng::Vec3 centre;
    float reach;
    bool Near(eng::Vec3 at) const;
  };
  void SweepSpawner(Spawner& spawner, const Blade& blade);
  void Sweep(Spawner& spawner, Piece& piece);
  eng::Routine Arm();
  eng::Routine CleanRoutine();

  bool cleaning = false;
  eng::RoutineHandle cleanRoutine;
  std::vector<eng::Ref<eng::Transform>> brushPoints;
  std::vector<eng::Ref<Spawner>> spawners;
  std::vector<Piece*> nearby;  // one spawner's candidates, kept to spare allocations
  eng::Ref<PlayerSystem::Player> player;
  bool withTool = false;
  eng::Ref<CurrencyManager> currencyManager;
};

}  // namespace game
