// The container carried on the player's back. Only the members the player's reference
// record needs so far; the display, its fill and its feedback come with its subsystem.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace PlayerSystem {

class Countainer : public eng::Component {
 public:
  // Shows the load against the capacity.
  void SetCountainer(int amount, int max) {}
  // The container's mouth, where pieces fly in.
  eng::Vec3 Head() const { return transform().position(); }
  void Feedback() {}
};

}  // namespace PlayerSystem
