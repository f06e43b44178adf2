// A build zone taking bricks. Only what contact handling calls so far; the zone comes
// with its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace CreateSystem {

class CreateZone : public eng::Component {
 public:
  bool canCreate = false;  // still takes bricks
  bool canCollect = false;  // the player stands in the zone

  bool CanCreate() const { return canCreate; }
  void CanCollect(bool can) { canCollect = can; }
};

}  // namespace CreateSystem
