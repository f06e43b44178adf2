// On the player character: turns the character's contacts with the level into game
// state and events, by the tag of what it meets ("Station", "Gate", "Tool", "Trash",
// "Coin", "Port", "Create", "BrickMachine"). It remembers the station the player stands
// in, so unloading and trash carrying know where to deliver, and flies picked-up coin
// and trash tokens to the character. Coins stay taken; trash tokens grow back in place
// after the settings' delay.
#pragma once
#include <memory>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/player/Player.h"

namespace Quillfern::Utilities {
struct GameSettings;
}

namespace game {

class BrickMachine;
class TrashSystem;

class PlayerCollider : public eng::Component, public StationContact {
 public:
  bool inStation = false;
  eng::Vec3 stationPosition{0};  // the current station's delivery point, taken on entering
  game::StationMode mode = game::StationMode::Collecter;
  std::shared_ptr<Quillfern::Utilities::GameSettings> gameSetting;
  eng::Ref<game::TrashSystem> trashSystem;
  int trashes = 0;                         // tokens collected so far; only grows
  eng::Ref<eng::Transform> trahsesTarget;  // where flying tokens aim, on the character
  bool inbrickStation = false;
  eng::Ref<game::BrickMachine> brickMachine;  // the first one met, kept for the level
  eng::Curve collectToolCurve;                // extra height over a token's flight

  static void Fields(eng::FieldList<PlayerCollider>& f);

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  bool InStation() const override { return inStation; }
  eng::Vec3 StationPosition() const override { return stationPosition; }
  game::StationMode StationMode() const override { return mode; }
  bool InBrickStation() const { return inbrickStation; }
  game::BrickMachine* BrickMachine() const { return brickMachine.get(); }

 private:
  void EnterStation(eng::GameObject& object);
  void PickTool(eng::GameObject& object);
  void EnterPort(eng::Collider& volume);
  eng::Routine Collect(eng::Ref<eng::GameObject> collected, game::CollectedMode collectedMode);
  eng::Routine Regrow(eng::Ref<eng::GameObject> collected, eng::Ref<eng::Transform> parent, eng::Vec3 start);
  float GrowTrashDelay() const;
};

}  // namespace game
