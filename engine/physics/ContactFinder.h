// Contact points between two solid shapes, for the solver.
//
// Round shapes (spheres, capsules) meet anything through their core segment. A box meets
// a box through the corners of each inside or near the other, so box against box misses
// edge-on-edge contact: good enough for level geometry, which is mostly ground and walls,
// and far steadier than a full clipping routine for the small pieces the game tumbles.
#pragma once
#include <cstdint>

#include "engine/physics/Shape.h"

namespace eng {

struct ContactPoint {
  Vec3 point;         // world point between the two surfaces
  Vec3 normal;        // unit, pointing from b towards a: the way to push a
  float separation;   // negative when the shapes overlap
  uint8_t feature;    // which corner or end produced it, stable from step to step
};

constexpr int kMaxContactsPerPair = 16;

// Writes the points closer than `margin` (speculative contacts included) and returns
// their number.
int FindContacts(const Shape& a, const Shape& b, float margin, ContactPoint* out);

}  // namespace eng
