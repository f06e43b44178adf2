// A collider's shape placed in the world, and the geometry the physics step and the
// queries run on it.
//
// Two kinds of core: an oriented box, or a segment with a radius around it (a sphere is
// a segment of length zero, a capsule a longer one). Everything here is plain math on
// those two, in world space.
#pragma once
#include <cstdint>

#include "engine/physics/Bounds.h"

namespace eng {

enum class ShapeKind : uint8_t { Box, Round };

struct Shape {
  ShapeKind kind = ShapeKind::Round;
  Vec3 center{0};
  glm::mat3 axes{1};    // box: its local x, y, z axes in world space (columns)
  Vec3 halfExtents{0};  // box
  Vec3 halfSegment{0};  // round: from the centre to one end of the core segment
  float radius = 0;     // round

  static Shape Box(Vec3 center, const glm::mat3& axes, Vec3 halfExtents);
  static Shape Sphere(Vec3 center, float radius);
  static Shape Capsule(Vec3 a, Vec3 b, float radius);

  Vec3 segmentA() const { return center - halfSegment; }
  Vec3 segmentB() const { return center + halfSegment; }
  Bounds bounds() const;
};

// Closest point to p on the segment ab; t receives its parameter (0 at a, 1 at b).
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p, float* t = nullptr);
// Closest points between the segments a0a1 and b0b1.
void ClosestBetweenSegments(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1, Vec3& onA, Vec3& onB);

// A point against a box: the signed distance (negative inside), the unit normal pointing
// out of the box towards the point, and the point on the box's surface it measures to.
struct BoxDistance {
  float distance;
  Vec3 normal;
  Vec3 surface;
};
BoxDistance PointToBox(const Shape& box, Vec3 p);
// The parameter on segment ab of its point nearest to the box.
float SegmentNearestToBox(const Shape& box, Vec3 a, Vec3 b);

bool Overlaps(const Shape& a, const Shape& b);

// A ray (unit direction) that starts outside the shape and meets its surface within
// maxDistance: the distance and the surface normal there.
bool RaycastShape(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal);

}  // namespace eng
