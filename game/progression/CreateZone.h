// A build zone: a landmark that rises out of the ground as the player brings bricks.
// While the player stands in its trigger volume (tag "Create") it takes one brick every
// tenth of a second; each brick raises the art a step, and a wooden scaffold grows
// beside it up to the art's head. With all its bricks in, the zone hides its signs,
// tells the build area's manager, and takes the scaffold down piece by piece.
//
// The zone's manager (CreateManager) sinks the art and starts the zone (Init).
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/SaveSystem.h"

namespace eng {
class ParticleSystem;
class TextLabel;
}  // namespace eng
namespace game {
class CurrencyManager;
}

namespace CreateSystem {

class CreateManager;

class CreateZone : public eng::Component {
 public:
  static constexpr float kCollectStep = 0.1f;  // seconds between two bricks taken
  static constexpr float kRiseRate = 5;        // a rise lasts a fifth of a second

  static constexpr int kMaxNeed = 1000;  // bricks: far more than any island's trash makes
  int need = 10;                         // bricks the zone needs
  eng::Ref<eng::TextLabel> needText;     // bricks still needed
  float range = 5;
  eng::Ref<eng::Transform> mainArt;                  // rises out of the ground
  eng::Ref<eng::Transform> artHead;                  // top of the art; its height is the zone's Height
  std::vector<eng::Ref<eng::GameObject>> woodsA;     // two pieces: the pattern of every A layer
  std::vector<eng::Ref<eng::GameObject>> woodsB;     // two pieces: the pattern of every B layer
  eng::Ref<eng::ParticleSystem> explode;             // played as the scaffold comes down
  std::vector<eng::Ref<eng::GameObject>> uiObjects;  // hidden when complete
  eng::Ref<CreateManager> manager;
  int collected = 0;
  float startPos = 0;  // the art's height as laid out
  float downPos = 0;   // the art's sunk height
  int id = 0;
  bool canCreate = true;         // still takes bricks
  bool canCollect = false;       // the player stands in the zone
  float woodsHeight = 0.43f;     // one scaffold layer
  float woodsIndicator = 0.43f;  // height the scaffold has reached
  bool woodsAMode = true;        // the next layer is an A layer
  eng::Ref<game::CurrencyManager> currencyManager;
  bool deleting = false;                            // the scaffold is coming down
  std::vector<eng::Ref<eng::GameObject>> allwoods;  // scaffold pieces laid, in landing order

  static void Fields(eng::FieldList<CreateZone>& f);

  bool CanCreate() const { return canCreate; }
  int Need() const { return need; }
  int Collected() const { return collected; }
  // The art head's world height.
  float Height() const;

  void Init(CreateManager* owner, int zoneId, game::CurrencyManager* currency);
  void CanCollect(bool can) { canCollect = can; }
  // Takes one brick, if the player has one.
  void Collect();

 private:
  void CheckLevelData();
  void ShowNeed();
  eng::Routine CollectLoop();
  eng::Routine CollectRoutine();
  eng::Routine RestoreBricks();
  // The sign, completion and rise that follow a change of the bricks received.
  void Grow();
  Quillfern::Utilities::SaveSystem Save() const { return Quillfern::Utilities::SaveSystem(engine()); }
  eng::Routine CreateWoods();
  void LayLayer(const std::vector<eng::Ref<eng::GameObject>>& pair, float offset);
  eng::Routine WoodRoutine(eng::Ref<eng::GameObject> wood);
  eng::Routine DeleteWoods();

  eng::RoutineHandle collectRoutine;  // the art's current rise
  bool scaffold = false;              // both pattern pairs are there
};

}  // namespace CreateSystem
