/*
 * Brings each box dimension up to the smallest size through ClampSize.
 */
#include "engine/physics/BoxCollider.h"

namespace eng {

void BoxCollider::ClampFields() {
  size.x = ClampSize(size.x, "size.x");
  size.y = ClampSize(size.y, "size.y");
  size.z = ClampSize(size.z, "size.z");
}

}  // namespace eng
