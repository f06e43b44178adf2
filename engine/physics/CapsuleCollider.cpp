/*
 * Raises a radius or height that is not positive, and falls back to the y axis when direction is
 * outside 0 to 2.
 */
#include "engine/physics/CapsuleCollider.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {

void CapsuleCollider::ClampFields() {
  radius = ClampSize(radius, "radius");
  height = ClampSize(height, "height");
  if (direction < 0 || direction > 2) {
    log().Warning("CapsuleCollider on " + name() + ": direction " + std::to_string(direction) +
                  " is not 0, 1 or 2; using 1 (y)");
    direction = 1;
  }
}

}  // namespace eng
