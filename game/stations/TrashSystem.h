// On the player character: the trash it carries. Each trash token that reaches the
// character leaves a hidden copy here; while the character stands in a brick station
// (mode TrashToBrick) the copies fly one by one to the station's delivery point, each
// costing one trash and giving the brick machine one.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Quillfern::Managers {
class GameManager;
}
namespace PlayerSystem {
class Player;
}

namespace game {

class CurrencyManager;
class PlayerCollider;

class TrashSystem : public eng::Component {
 public:
  static constexpr float kDeliveryStep = 0.05f;  // seconds between two trash leaving
  static constexpr float kFlightRate = 2;        // a flight lasts half a second

  eng::Ref<Quillfern::Managers::GameManager> gameManager;
  eng::Ref<game::CurrencyManager> currencyManager;
  std::vector<eng::Ref<eng::GameObject>> trashes;  // hidden copies, oldest first
  eng::Ref<game::PlayerCollider> playerCollider;
  eng::Ref<PlayerSystem::Player> player;
  eng::Vec3 dropPos{0};  // the current brick station's delivery point

  static void Fields(eng::FieldList<TrashSystem>& f);

  void Start() override;

  // A trash token reached the character: keeps a hidden copy of it.
  void AddTrash(eng::GameObject* trash);
  // Standing in a brick station; also takes that station's delivery point.
  bool CanUnload();
  int Carried() const { return static_cast<int>(trashes.size()); }

 private:
  void DropSpent();
  eng::Routine Deliver();
  eng::Routine TrashFlight(eng::Ref<eng::GameObject> trash);
};

}  // namespace game
