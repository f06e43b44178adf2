#include "engine/physics/ContactFinder.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kTiny = 1e-7f;

int RoundRound(const Shape& a, const Shape& b, float margin, ContactPoint* out) {
  Vec3 pa, pb;
  ClosestBetweenSegments(a.segmentA(), a.segmentB(), b.segmentA(), b.segmentB(), pa, pb);
  Vec3 d = pa - pb;
  float len = glm::length(d);
  float separation = len - a.radius - b.radius;
  if (separation > margin) return 0;
  Vec3 n = len > kTiny ? d / len : Vec3(0, 1, 0);
  out[0] = {(pa - n * a.radius + pb + n * b.radius) * 0.5f, n, separation, 0};
  return 1;
}

// One point of a round shape's core against a box; normal from the box to the point.
bool PointAgainstBox(const Shape& box, Vec3 p, float radius, float margin, uint8_t feature, ContactPoint& out) {
  BoxDistance d = PointToBox(box, p);
  float separation = d.distance - radius;
  if (separation > margin) return false;
  out = {(d.surface + p - d.normal * radius) * 0.5f, d.normal, separation, feature};
  return true;
}

int RoundBox(const Shape& round, const Shape& box, float margin, ContactPoint* out) {
  Vec3 a = round.segmentA(), b = round.segmentB();
  int n = 0;
  if (PointAgainstBox(box, a, round.radius, margin, 0, out[n])) ++n;
  if (glm::dot(b - a, b - a) <= kTiny) return n;
  if (PointAgainstBox(box, b, round.radius, margin, 1, out[n])) ++n;
  // The nearest point between the ends, when the box is closest there (an edge or a
  // corner under the middle of a capsule).
  float t = SegmentNearestToBox(box, a, b);
  if (t > 0.02f && t < 0.98f) {
    Vec3 p = a + (b - a) * t;
    float endDistance = std::min(PointToBox(box, a).distance, PointToBox(box, b).distance);
    if (PointToBox(box, p).distance < endDistance - 1e-4f && PointAgainstBox(box, p, round.radius, margin, 2, out[n]))
      ++n;
  }
  return n;
}

int CornersInBox(const Shape& corners, const Shape& box, float margin, uint8_t firstFeature, ContactPoint* out) {
  int n = 0;
  const Vec3& h = corners.halfExtents;
  for (int i = 0; i < 8; ++i) {
    Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    Vec3 p = corners.center + corners.axes * local;
    BoxDistance d = PointToBox(box, p);
    if (d.distance > margin) continue;
    out[n++] = {(d.surface + p) * 0.5f, d.normal, d.distance, static_cast<uint8_t>(firstFeature + i)};
  }
  return n;
}

void Flip(ContactPoint* points, int count, uint8_t featureOffset) {
  for (int i = 0; i < count; ++i) {
    points[i].normal = -points[i].normal;
    points[i].feature = static_cast<uint8_t>(points[i].feature + featureOffset);
  }
}
}  // namespace

int FindContacts(const Shape& a, const Shape& b, float margin, ContactPoint* out) {
  bool boxA = a.kind == ShapeKind::Box, boxB = b.kind == ShapeKind::Box;
  if (!boxA && !boxB) return RoundRound(a, b, margin, out);
  if (!boxA) return RoundBox(a, b, margin, out);
  if (!boxB) {
    int n = RoundBox(b, a, margin, out);
    Flip(out, n, 0);
    return n;
  }
  int n = CornersInBox(a, b, margin, 0, out);
  int m = CornersInBox(b, a, margin, 8, out + n);
  Flip(out + n, m, 0);
  return n + m;
}

}  // namespace eng
