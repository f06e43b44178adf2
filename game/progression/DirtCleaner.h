// The sweeper on the player character. Declared here so the HUD can re-place its brush
// after a range upgrade; the sweeper comes with its subsystem.
#pragma once
#include "engine/core/Component.h"

namespace game {

class DirtCleaner : public eng::Component {
 public:
  // Re-applies the tool range along the blade.
  void RePosBrushPoints() {}
  // Brushing right now; drives the character's sweeping animation.
  bool Cleaning() const { return false; }
};

}  // namespace game
