// The load counter above the character: counts smoothly towards the load in the
// container, shows nothing for an empty one, and turns red once the container is full.
#pragma once
#include "engine/core/Reflect.h"

namespace eng {
class TextLabel;
}
namespace PlayerSystem {
class BoatSystem;
}  // namespace PlayerSystem

namespace PlayerSystem {

class Player;

class PlayerGui : public eng::Component {
 public:
  static constexpr eng::Color kRoom = eng::Color::White();
  static constexpr eng::Color kFull{1, 0, 0, 1};

  eng::Ref<eng::TextLabel> counterText;

  static void Fields(eng::FieldList<PlayerGui>& f);

  void Start() override;

  void OnEnterBoat(PlayerSystem::BoatSystem* boat);

  int Counter() const { return counter; }

 private:
  eng::Routine Show();
  int Capacity() const;

  eng::Ref<Player> player;
  int counter = 0;  // the value shown, moving towards the load
};

}  // namespace PlayerSystem
