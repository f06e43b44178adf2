// A small display of the container capacity, counted up with a pulse, and the tool level.
#pragma once
#include <memory>

#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class Text;
}
namespace Quillfern::Utilities {
struct GameSettings;
}

namespace game {

class PlayerUpgradeUi : public eng::Component {
 public:
  eng::Ref<eng::Text> capacityText;
  eng::Ref<eng::Text> toolLevelText;

  static void Fields(eng::FieldList<PlayerUpgradeUi>& f);
  static void Methods(eng::MethodList<PlayerUpgradeUi>& m);

  void Start() override;
  // Starts the capacity count-up and writes the tool level.
  void Show();

  int CapacityLerper() const { return capacityLerper; }

 private:
  eng::Routine ChangeCapacity();
  int Amount(ParameterMode mode) const;

  int capacityLerper = 0;
  std::shared_ptr<Quillfern::Utilities::GameSettings> gameSettings;
};

}  // namespace game
