// A stretch of a level where the character collects another kind of piece: inside a
// garden bed it plants its seeds, inside a yard it pushes crates about. The zone's
// trigger volume switches the character's collecting kind on the way in; on the way out
// the character takes the kind of another zone it still stands in, else the level's own.
#pragma once
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace PlayerSystem {

class Player;

class CollectingZone : public eng::Component {
 public:
  game::GameplayMode mode = game::GameplayMode::Plant;  // what the character collects inside

  static void Fields(eng::FieldList<CollectingZone>& f) { TIDY_FIELD(f, mode); }

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnDisable() override;

  bool Holds() const { return inside > 0; }

 private:
  Player* PlayerOf(eng::Collider& other) const;
  void Leave(Player& player);

  int inside = 0;  // the character's volumes inside (it has more than one)
  game::GameplayMode levelMode = game::GameplayMode::Vacume;
  eng::Ref<Player> player;
};

}  // namespace PlayerSystem
