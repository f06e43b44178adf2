// The machine of an idle station: it makes a piece every production interval while no
// one stands in its volume, up to its capacity, and hands its stock to the player piece
// by piece, straight into the container, while the player stands in it. The upgrades
// bought at the station's panel raise the capacity (the model grows with it) and
// shorten the interval; their levels are saved and shared by every idle machine.
//
// The machine's trigger volume sits on its own object; the stock are hidden children.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Reflect.h"

namespace eng {
class Animator;
class TextLabel;
}  // namespace eng
namespace PlayerSystem {
class Countainer;
class Player;
}  // namespace PlayerSystem
namespace Quillfern::Managers {
class GameManager;
}
namespace Quillfern::Utilities {
struct GameSettings;
struct Parameters;
}  // namespace Quillfern::Utilities

namespace game {

class Piece;

class IdleMachine : public eng::Component {
 public:
  // Used when the settings have no machine speed: seconds per piece.
  static constexpr float kFallbackInterval = 2;

  eng::Ref<PlayerSystem::Countainer> countainer;  // the fill display
  eng::Ref<eng::Transform> countainerPivot;       // the part that grows with the capacity level
  eng::Ref<eng::Transform> head;                  // where pieces are made and handed out from
  std::vector<eng::Ref<eng::Animator>> fans;      // their playback speed shows the pace
  int machineCapacity = 300;
  float fanSpeed = 1;
  eng::Ref<game::Piece> pieceSam;  // template of the produced piece
  int capacityLevel = 0;
  int speedLevel = 0;
  bool unload = false;                 // a body stands in the volume
  eng::Ref<eng::TextLabel> stockText;  // "stock/capacity"; may be absent

  static void Fields(eng::FieldList<IdleMachine>& f);
  // The saved levels and the settings' amount replace these when the machine starts.
  void CheckFields(eng::FieldCheck& check) const;

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  int CapacityLevel() const { return capacityLevel; }
  int SpeedLevel() const { return speedLevel; }
  int MachineCapacity() const { return machineCapacity; }
  float FanSpeed() const { return fanSpeed; }
  int Stock() const { return static_cast<int>(collectedList.size()); }
  // Pieces handed to the player since the level began.
  int HandedOver() const { return handedOver; }

  void UpgradeCapacity();
  void UpgradeSpeed();

 private:
  eng::Routine Work();
  bool Produce();
  void HandOver();
  int CapacityAmount() const;
  float Interval() const;
  void ApplyFanSpeed();
  void Rescale();
  void ShowStock();
  void CountBodiesInside();
  eng::Vec3 OutputPoint() const;

  eng::Ref<Quillfern::Managers::GameManager> gameManager;
  std::shared_ptr<Quillfern::Utilities::GameSettings> settings;  // keeps the parameters alive
  eng::Ref<PlayerSystem::Player> player;
  const Quillfern::Utilities::Parameters* parameter_capacity = nullptr;
  const Quillfern::Utilities::Parameters* parameter_speed = nullptr;
  std::vector<eng::Ref<game::Piece>> collectedList;  // the stock, oldest first
  eng::Ref<game::Piece> sam;                         // the piece handed over last
  // The bodies in the volume: one leaving while another (the character) stays must not
  // stop the hand-over. A body removed inside says no goodbye, so the gone are dropped.
  std::vector<eng::Ref<eng::Component>> inside;
  int handedOver = 0;
};

}  // namespace game
