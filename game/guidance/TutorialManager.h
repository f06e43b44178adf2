// The level's tutorial: its hints are the Tutorial components on the direct children of
// this object, in order. They start hidden; each is shown and hidden by gameplay events
// according to its start and end conditions, which are level data.
//
// A hint whose condition is a value the game does not know is reported when the level
// starts and left out: it stays hidden.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class GameObject;
}
namespace PlayerSystem {
class BoatSystem;
}  // namespace PlayerSystem
namespace game {
class CameraFollow;
class GateSystem;
class Station;
}  // namespace game

namespace TutorialSystem {

class Tutorial;

class TutorialManager : public eng::Component {
 public:
  // State.
  std::vector<eng::Ref<Tutorial>> tutorials;

  static void Fields(eng::FieldList<TutorialManager>& f);

  void Start() override;
  void Update() override;

  const std::vector<eng::Ref<Tutorial>>& Tutorials() const { return tutorials; }

  // Event handlers.
  void PickTool(game::ToolKind kind, eng::GameObject* tool, bool picked);
  void CountainerFull(bool full);
  void OnStation(eng::Vec3 position, bool enter, game::Station* station);
  void CurrencyChanged(game::GameplayMode mode, int amount);
  void ExplodeTarget(game::GateSystem* gate);
  void OnBoat(PlayerSystem::BoatSystem* boat);
  void OnUnlockStation(game::StationMode mode, game::Station* station, bool enter);
  void ItemCollected(game::CollectedMode mode);

 private:
  void GatherHints();
  void StepAsideForGates();
  void ShowSpendHintOnceAffordable();
  bool HavetoUpgrade() const;
  void SubscribeHandlers();
  template <class F>
  void ForEachHint(F&& f);

  bool onScreen = false;  // banners on the screen, not marks in the world
  bool aside = false;
  std::vector<eng::Ref<game::GateSystem>> gates;
  eng::Ref<game::CameraFollow> rig;
};

}  // namespace TutorialSystem
