/*
 * Replaces the radius with what ClampSize returns for it.
 */
#include "engine/physics/SphereCollider.h"

namespace eng {

void SphereCollider::ClampFields() { radius = ClampSize(radius, "radius"); }

}  // namespace eng
