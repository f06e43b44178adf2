#include "engine/physics/ContactFinder.h"

#include <algorithm>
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

void Flip(ContactPoint* points, int count, uint8_t featureOffset) {
  for (int i = 0; i < count; ++i) {
    points[i].normal = -points[i].normal;
    points[i].feature = static_cast<uint8_t>(points[i].feature + featureOffset);
  }
}

// Box against box: the separating axis of least overlap picks either a reference face,
// against which the other box's most facing face is clipped (several points, so faces
// rest flush), or a pair of edges (one point).
struct Axis {
  float separation = -INFINITY;
  Vec3 direction{0};  // unit, from a towards b
  int index = -1;     // 0-2 faces of a, 3-5 faces of b, 6-14 edge pairs
};

int ClipPolygon(const Vec3* in, int count, Vec3 planeNormal, float offset, Vec3* out) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    Vec3 p = in[i], q = in[(i + 1) % count];
    float dp = glm::dot(p, planeNormal) - offset, dq = glm::dot(q, planeNormal) - offset;
    if (dp <= 0) out[n++] = p;
    if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out[n++] = p + (q - p) * (dp / (dp - dq));
  }
  return n;
}

// `n` is the reference face's outward normal, pointing at the incident box.
int ClipFaces(const Shape& reference, int axis, Vec3 n, const Shape& incident, float margin, uint8_t featureBase,
              ContactPoint* out) {
  // The incident face: the one turned most against n.
  int face = 0;
  float most = INFINITY;
  for (int i = 0; i < 3; ++i) {
    float d = glm::dot(incident.axes[i], n);
    if (-std::fabs(d) < most) {
      most = -std::fabs(d);
      face = i;
    }
  }
  float sign = glm::dot(incident.axes[face], n) > 0 ? -1.0f : 1.0f;
  int j = (face + 1) % 3, k = (face + 2) % 3;
  Vec3 fc = incident.center + incident.axes[face] * (sign * incident.halfExtents[face]);
  Vec3 uj = incident.axes[j] * incident.halfExtents[j], uk = incident.axes[k] * incident.halfExtents[k];
  Vec3 polygon[8] = {fc + uj + uk, fc - uj + uk, fc - uj - uk, fc + uj - uk};
  Vec3 scratch[8];
  int count = 4;
  for (int side = 1; side <= 2 && count > 0; ++side) {
    int s = (axis + side) % 3;
    Vec3 u = reference.axes[s];
    float c = glm::dot(reference.center, u), h = reference.halfExtents[s];
    count = ClipPolygon(polygon, count, u, c + h, scratch);
    count = ClipPolygon(scratch, count, -u, -c + h, polygon);
  }
  Vec3 faceCenter = reference.center + n * reference.halfExtents[axis];
  int written = 0;
  for (int i = 0; i < count; ++i) {
    float separation = glm::dot(polygon[i] - faceCenter, n);
    if (separation > margin) continue;
    out[written++] = {polygon[i] - n * (separation * 0.5f), n, separation, static_cast<uint8_t>(featureBase + i)};
  }
  return written;
}

Vec3 SupportEdgeCenter(const Shape& box, int along, Vec3 towards) {
  Vec3 c = box.center;
  for (int i = 0; i < 3; ++i)
    if (i != along) c += box.axes[i] * (glm::dot(box.axes[i], towards) >= 0 ? box.halfExtents[i] : -box.halfExtents[i]);
  return c;
}

// The separating axis test in a's frame (the 15 axes), keeping the best face of each
// box and the best edge pair.
void FindAxes(const Shape& a, const Shape& b, Axis& faceA, Axis& faceB, Axis& edge) {
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  Vec3 d = b.center - a.center;
  Vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
  const Vec3& ha = a.halfExtents;
  const Vec3& hb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    float s = std::fabs(t[i]) - ha[i] - (hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]);
    if (s > faceA.separation) faceA = {s, a.axes[i] * (t[i] >= 0 ? 1.0f : -1.0f), i};
  }
  for (int j = 0; j < 3; ++j) {
    float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    float s = std::fabs(proj) - hb[j] - (ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j]);
    if (s > faceB.separation) faceB = {s, b.axes[j] * (proj >= 0 ? 1.0f : -1.0f), 3 + j};
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      float length = std::sqrt(std::max(1.0f - r[i][j] * r[i][j], 0.0f));
      if (length < 1e-3f) continue;  // parallel edges: the face axes cover them
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      float s = (std::fabs(proj) - ra - rb) / length;
      if (s > edge.separation) {
        Vec3 axis = glm::cross(a.axes[i], b.axes[j]) / length;
        edge = {s, proj >= 0 ? axis : -axis, 6 + i * 3 + j};
      }
    }
  }
}

int BoxBox(const Shape& a, const Shape& b, float margin, ContactPoint* out) {
  Axis faceA, faceB, edge;
  FindAxes(a, b, faceA, faceB, edge);
  // Prefer faces, and a's face on a near tie, so the choice holds still from step to step.
  const Axis& face = faceB.separation > faceA.separation + 1e-3f ? faceB : faceA;
  if (std::max(face.separation, edge.separation) > margin) return 0;
  if (edge.index >= 0 && edge.separation > face.separation + 0.02f) {
    int i = (edge.index - 6) / 3, j = (edge.index - 6) % 3;
    Vec3 ca = SupportEdgeCenter(a, i, edge.direction), cb = SupportEdgeCenter(b, j, -edge.direction);
    Vec3 ea = a.axes[i] * a.halfExtents[i], eb = b.axes[j] * b.halfExtents[j];
    Vec3 pa, pb;
    ClosestBetweenSegments(ca - ea, ca + ea, cb - eb, cb + eb, pa, pb);
    out[0] = {(pa + pb) * 0.5f, -edge.direction, edge.separation, static_cast<uint8_t>(edge.index)};
    return 1;
  }
  if (face.index < 3) {
    int n = ClipFaces(a, face.index, face.direction, b, margin, 16, out);
    Flip(out, n, 0);  // the normal must point at a
    return n;
  }
  return ClipFaces(b, face.index - 3, -face.direction, a, margin, 32, out);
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
  return BoxBox(a, b, margin, out);
}

}  // namespace eng
