// The spawner's probe: a point that may take a piece only where it touches ground and
// nothing else.
#pragma once
#include "engine/core/Component.h"

namespace game {

class SpawnBrush : public eng::Component {
 public:
  static constexpr float kRadius = 0.1f;
  // False over empty air; otherwise true only if every collider within kRadius
  // belongs to an object tagged "Ground".
  bool CanSpawn() const;
};

}  // namespace game
