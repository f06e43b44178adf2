// Contact points between two solid shapes, for the solver.
//
// Boxes meet boxes through the face of least overlap: the other box's facing face is
// clipped against it, so faces rest flush on several points (or through one point when
// two edges cross). Round shapes (spheres, capsules) meet anything through their core
// segment: against a box, through its two ends and its point nearest to the box; against
// another round shape, through their single nearest points.
#pragma once
#include <cstdint>

#include "engine/physics/Shape.h"

namespace eng {

struct ContactPoint {
  Vec3 point;        // world point between the two surfaces
  Vec3 normal;       // unit, pointing from b towards a: the way to push a
  float separation;  // negative when the shapes overlap
  uint8_t feature;   // which corner or end produced it, stable from step to step
};

constexpr int kMaxContactsPerPair = 16;

// Writes the points closer than `margin` (speculative contacts included) and returns
// their number.
int FindContacts(const Shape& a, const Shape& b, float margin, ContactPoint* out);

}  // namespace eng
