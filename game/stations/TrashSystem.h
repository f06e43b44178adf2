// The player's trash carrier. Only what contact handling hands it so far; carrying
// comes with its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace game {

class TrashSystem : public eng::Component {
 public:
  // A trash token reached the character; the carrier keeps a hidden copy of it.
  void AddTrash(eng::GameObject* trash) {}
};

}  // namespace game
