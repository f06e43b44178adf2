/*
 * Geometry for two kinds of shape: oriented boxes, and segments with a radius, where a sphere is a
 * segment of zero length. Calls that take a shape branch on its kind. Box work is mostly done in
 * the box's own axes, and round work reduces to nearest points on segments. Box axes must be
 * perpendicular and of unit length, since their transpose serves as their inverse, and ray
 * directions must be unit length too. Nothing is kept between calls.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kEpsilon = 1e-9f;

// Clamping at zero drops the axes on which the point is within the box, so any inside point gives
// 0. With half extents of 1, local (3, 0, 0) gives 4. Staying squared spares the search in
// SegmentNearestToBox a root per sample.
float DistanceSquaredToBoxLocal(Vec3 local, Vec3 half) {
  Vec3 d = glm::max(glm::abs(local) - half, Vec3(0));
  return glm::dot(d, d);
}

// Solves t² + 2bt + c = 0, which holds only for a unit direction. Only the near root is taken, so
// an origin inside the sphere gives a negative t and no hit. From 5 units away, aimed at the
// centre of a radius 1 sphere: b = -5, c = 24, disc = 1, t = 4.
bool RaySphere(Vec3 origin, Vec3 direction, Vec3 center, float radius, float& t) {
  Vec3 m = origin - center;
  float b = glm::dot(m, direction);
  float c = glm::dot(m, m) - radius * radius;
  float disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool RaycastBox(const Shape& box, Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) {
  glm::mat3 toLocal = glm::transpose(box.axes);
  Vec3 o = toLocal * (origin - box.center);
  Vec3 d = toLocal * direction;
  const Vec3& h = box.halfExtents;
  if (glm::all(glm::lessThanEqual(glm::abs(o), h))) return false;  // starts inside
  float tMin = -INFINITY, tMax = INFINITY;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, so the ray either misses or is not
    // limited by this axis.
    if (std::fabs(d[i]) < kEpsilon) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box once it has entered all three slabs, so the latest entry is the hit
    // and its axis gives the face.
    if (t1 > tMin) {
      tMin = t1;
      axis = i;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  // The origin is outside, so a negative entry means the box lies behind it.
  if (axis < 0 || tMin < 0 || tMin > maxDistance) return false;
  distance = tMin;
  // Moving towards plus on an axis meets the minus face, so the normal opposes the ray.
  normal = box.axes[axis] * (d[axis] > 0 ? -1.0f : 1.0f);
  return true;
}

bool RaycastRound(const Shape& round, Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) {
  Vec3 a = round.segmentA(), b = round.segmentB();
  float r = round.radius;
  Vec3 near = ClosestOnSegment(a, b, origin);
  if (glm::dot(origin - near, origin - near) <= r * r) return false;  // starts inside
  float best = INFINITY;
  Vec3 bestNormal{0};
  Vec3 ends[2] = {a, b};
  for (Vec3 c : ends) {
    float t;
    if (RaySphere(origin, direction, c, r, t) && t < best) {
      best = t;
      bestNormal = (origin + direction * t - c) / r;
    }
  }
  // The side of the cylinder between the caps.
  Vec3 ba = b - a, oa = origin - a;
  float baba = glm::dot(ba, ba), bard = glm::dot(ba, direction), baoa = glm::dot(ba, oa);
  // Near zero when the ray runs along the segment; then only the end spheres can be hit first.
  float qa = baba - bard * bard;
  if (baba > kEpsilon && qa > kEpsilon) {
    // The terms are scaled by baba to avoid dividing by the segment's length. For a segment
    // (0,0,0) to (0,2,0) of radius 1 and a ray from (-3,1,0) along +x: qa = 4, qb = -12, qc = 32,
    // h = 16, t = 2.
    float qb = baba * glm::dot(direction, oa) - baoa * bard;
    float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    float h = qb * qb - qa * qc;
    if (h >= 0) {
      float t = (-qb - std::sqrt(h)) / qa;
      // Position along the segment times baba; outside 0..baba the infinite cylinder is hit beyond
      // the ends, where the spheres decide.
      float y = baoa + t * bard;
      if (t >= 0 && y > 0 && y < baba && t < best) {
        best = t;
        bestNormal = (oa + direction * t - ba * (y / baba)) / r;
      }
    }
  }
  if (best > maxDistance) return false;
  distance = best;
  normal = Normalized(bestNormal);
  return true;
}

// Separating axis test of two oriented boxes (the 15 axes).
bool BoxesOverlap(const Shape& a, const Shape& b) {
  const float kParallel = 1e-6f;
  glm::mat3 r, absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // Two nearly parallel edges have a cross product near zero, and rounding could then look
      // like a gap. The small addition tips such cases towards overlap.
      absR[i][j] = std::fabs(r[i][j]) + kParallel;
    }
  Vec3 d = b.center - a.center;
  Vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
  const Vec3& ha = a.halfExtents;
  const Vec3& hb = b.halfExtents;
  // Face normals of a, then those of b below. Exact touching counts as overlap, as only a strict
  // gap separates.
  for (int i = 0; i < 3; ++i) {
    float ra = ha[i], rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j], rb = hb[j];
    float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(proj) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is a's edge i crossed with b's edge j. It is perpendicular to both edges, so they
      // add nothing to the radii. It needs no normalising: both sides of the test scale alike.
      float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(proj) > ra + rb) return false;
    }
  }
  return true;
}
}  // namespace

Shape Shape::Box(Vec3 center, const glm::mat3& axes, Vec3 halfExtents) {
  Shape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.axes = axes;
  s.halfExtents = halfExtents;
  return s;
}

Shape Shape::Sphere(Vec3 center, float radius) { return Capsule(center, center, radius); }

Shape Shape::Capsule(Vec3 a, Vec3 b, float radius) {
  Shape s;
  s.kind = ShapeKind::Round;
  s.center = (a + b) * 0.5f;
  s.halfSegment = (b - a) * 0.5f;
  s.radius = radius;
  return s;
}

Bounds Shape::bounds() const {
  if (kind == ShapeKind::Box) {
    // Each axis adds its absolute reach. A box of half extents 1 turned 45 degrees about z reaches
    // 0.707 + 0.707 = 1.414 along x.
    Vec3 e = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
    return {center - e, center + e};
  }
  Vec3 e = glm::abs(halfSegment) + Vec3(radius);
  return {center - e, center + e};
}

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p, float* t) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment too short to divide by counts as its point a, with parameter 0.
  float s = len2 > kEpsilon ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  if (t) *t = s;
  return a + ab * s;
}

void ClosestBetweenSegments(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1, Vec3& onA, Vec3& onB) {
  Vec3 d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEpsilon && e <= kEpsilon) {
    // two points
  } else if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments have no single nearest pair, so s starts at 0 and the steps below adjust
      // it if t leaves its range.
      s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // s was found for the unclamped t; once t is pinned to an end, s must be solved again for
      // that end point.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onA = a0 + d1 * s;
  onB = b0 + d2 * t;
}

// The distance is signed: positive outside, negative inside. A point exactly on the surface takes
// the inside branch, which still yields a normal without dividing by zero.
BoxDistance PointToBox(const Shape& box, Vec3 p) {
  Vec3 local = glm::transpose(box.axes) * (p - box.center);
  const Vec3& h = box.halfExtents;
  Vec3 q = glm::clamp(local, -h, h);
  Vec3 d = local - q;
  float len2 = glm::dot(d, d);
  if (len2 > 0) {
    float len = std::sqrt(len2);
    return {len, box.axes * (d / len), box.center + box.axes * q};
  }
  // Inside: out through the nearest face.
  int axis = 0;
  // With half extents (1, 2, 3) and local (0.5, 0, 0) the depths are 0.5, 2 and 3, so the way out
  // is +x and the distance -0.5. Ties keep the earlier axis.
  float depth = h[0] - std::fabs(local[0]);
  for (int i = 1; i < 3; ++i) {
    float di = h[i] - std::fabs(local[i]);
    if (di < depth) {
      depth = di;
      axis = i;
    }
  }
  float sign = local[axis] >= 0 ? 1.0f : -1.0f;
  Vec3 surface = local;
  surface[axis] = sign * h[axis];
  return {-depth, box.axes[axis] * sign, box.center + box.axes * surface};
}

// Returns a parameter from 0 at a to 1 at b, not a distance.
float SegmentNearestToBox(const Shape& box, Vec3 a, Vec3 b) {
  glm::mat3 toLocal = glm::transpose(box.axes);
  Vec3 la = toLocal * (a - box.center);
  Vec3 lb = toLocal * (b - box.center);
  if (glm::dot(lb - la, lb - la) <= kEpsilon) return 0;
  // The squared distance along the segment is convex: narrow it down by thirds.
  float lo = 0, hi = 1;
  // Each pass keeps two thirds, so 24 leave about 0.00006 of the segment. If a stretch lies inside
  // the box, both samples can be 0 and the tie keeps the lower part: the result settles near where
  // that stretch begins, not at its deepest point.
  for (int i = 0; i < 24; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    float f1 = DistanceSquaredToBoxLocal(la + (lb - la) * m1, box.halfExtents);
    float f2 = DistanceSquaredToBoxLocal(la + (lb - la) * m2, box.halfExtents);
    if (f1 <= f2)
      hi = m2;
    else
      lo = m1;
  }
  return (lo + hi) * 0.5f;
}

bool Overlaps(const Shape& a, const Shape& b) {
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxesOverlap(a, b);
  if (a.kind == ShapeKind::Round && b.kind == ShapeKind::Round) {
    Vec3 pa, pb;
    ClosestBetweenSegments(a.segmentA(), a.segmentB(), b.segmentA(), b.segmentB(), pa, pb);
    float r = a.radius + b.radius;
    // Touching counts: radii 1 and 0.5 overlap up to a distance of 1.5.
    return glm::dot(pa - pb, pa - pb) <= r * r;
  }
  const Shape& box = a.kind == ShapeKind::Box ? a : b;
  const Shape& round = a.kind == ShapeKind::Box ? b : a;
  Vec3 s0 = round.segmentA(), s1 = round.segmentB();
  float t = SegmentNearestToBox(box, s0, s1);
  // A segment point inside the box has a negative distance, so it passes whatever the radius.
  return PointToBox(box, s0 + (s1 - s0) * t).distance <= round.radius;
}

// A ray starting inside the shape or on its surface reports no hit. When false is returned,
// distance and normal keep their old values.
bool RaycastShape(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) {
  if (shape.kind == ShapeKind::Box) return RaycastBox(shape, origin, direction, maxDistance, distance, normal);
  return RaycastRound(shape, origin, direction, maxDistance, distance, normal);
}

}  // namespace eng
