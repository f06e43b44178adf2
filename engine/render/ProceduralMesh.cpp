// The procedural shapes. Triangles wind so that cross(b - a, c - a) points out of the
// surface; the GL backend sets its front face to match the engine's left-handed world.
#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  MeshData& m;
  uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A flat rectangle centred on c, spanned by half-axes u and v (cross(u, v) outward).
  void Face(Vec3 c, Vec3 u, Vec3 v) {
    Vec3 n = glm::normalize(glm::cross(u, v));
    uint32_t a = Add(c - u - v, n, {0, 1}), b = Add(c + u - v, n, {0, 0});
    uint32_t d = Add(c + u + v, n, {1, 0}), e = Add(c - u + v, n, {1, 1});
    Quad(a, b, d, e);
  }
  // A disc (cap) of radius r at height y, facing up or down.
  void Disc(float r, float y, int segments, bool up) {
    Vec3 n(0, up ? 1.0f : -1.0f, 0);
    uint32_t centre = Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      float x = std::sin(a) * r, z = std::cos(a) * r;
      Add({x, y, z}, n, {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
      uint32_t p = first + i, q = first + i + 1;
      // Going round by increasing angle runs from +z towards +x: clockwise seen from above.
      if (up)
        Tri(centre, p, q);
      else
        Tri(centre, q, p);
    }
  }
};

void Box(Builder& b, Vec3 size) {
  Vec3 h = size * 0.5f;
  b.Face({h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z});
  b.Face({-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
  b.Face({0, h.y, 0}, {0, 0, h.z}, {h.x, 0, 0});
  b.Face({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});
  b.Face({0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});
  b.Face({0, 0, -h.z}, {0, h.y, 0}, {h.x, 0, 0});
}

// Coordinates along one axis of a rounded box: the corner bands subdivided, the flat
// middle in one span.
std::vector<float> BandCoords(float h, float bevel, int segments) {
  std::vector<float> c;
  float inner = h - bevel;
  for (int i = 0; i <= segments; ++i) c.push_back(-h + bevel * i / segments);
  for (int i = 0; i <= segments; ++i) c.push_back(inner + bevel * i / segments);
  if (inner <= 0) c.erase(c.begin() + segments);  // the bands meet
  return c;
}

void RoundedBox(Builder& b, Vec3 size, float bevel, int segments) {
  Vec3 h = size * 0.5f;
  bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
  Vec3 inner = h - Vec3(bevel);
  segments = std::max(segments / 4, 1);
  auto place = [&](Vec3 p) {
    Vec3 q = glm::clamp(p, -inner, inner);
    Vec3 d = p - q;
    float len = glm::length(d);
    Vec3 n = len > 1e-6f ? d / len : Vec3(0, 1, 0);
    return std::pair<Vec3, Vec3>{q + n * bevel, n};
  };
  // Each face: a grid over the other two axes at +h or -h on its own axis.
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      if (sign < 0) std::swap(ua, va);  // keeps cross(u, v) outward
      auto us = BandCoords(h[ua], bevel, segments), vs = BandCoords(h[va], bevel, segments);
      uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
      for (size_t j = 0; j < vs.size(); ++j)
        for (size_t i = 0; i < us.size(); ++i) {
          Vec3 p(0);
          p[axis] = sign * h[axis];
          p[ua] = us[i];
          p[va] = vs[j];
          auto [pos, n] = place(p);
          Vec2 uv((us[i] / h[ua] + 1) * 0.5f, (vs[j] / h[va] + 1) * 0.5f);
          b.Add(pos, n, uv);
        }
      uint32_t w = static_cast<uint32_t>(us.size());
      for (uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (uint32_t i = 0; i + 1 < w; ++i) {
          uint32_t a = first + j * w + i;
          b.Quad(a, a + 1, a + 1 + w, a + w);
        }
    }
}

// A surface of revolution about y: profile points (radius, y) from bottom to top, with
// normals in the profile plane (nr, ny).
void Lathe(Builder& b, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments) {
  uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
  const uint32_t ring = static_cast<uint32_t>(segments + 1);
  for (size_t k = 0; k < profile.size(); ++k)
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      float s = std::sin(a), c = std::cos(a);
      Vec3 p(s * profile[k].x, profile[k].y, c * profile[k].x);
      Vec3 n = Normalized(Vec3(s * normals[k].x, normals[k].y, c * normals[k].x));
      b.Add(p, n, {static_cast<float>(i) / segments, 1 - static_cast<float>(k) / (profile.size() - 1)});
    }
  for (uint32_t k = 0; k + 1 < profile.size(); ++k)
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t a = first + k * ring + i;
      // With the profile running up and the angle turning from +z towards +x, these
      // windings face away from the axis; a zero radius collapses one of the two.
      uint32_t up = a + ring;
      if (profile[k].x > 1e-6f) b.Tri(a, a + 1, up + 1);
      if (profile[k + 1].x > 1e-6f) b.Tri(a, up + 1, up);
    }
}

void Cylinder(Builder& b, float r, float height, int segments) {
  float h = height * 0.5f;
  Lathe(b, {{r, -h}, {r, h}}, {{1, 0}, {1, 0}}, segments);
  b.Disc(r, h, segments, true);
  b.Disc(r, -h, segments, false);
}

void Cone(Builder& b, float r, float height, int segments) {
  float h = height * 0.5f;
  Vec2 n = glm::normalize(Vec2(height, r));
  Lathe(b, {{r, -h}, {0, h}}, {n, n}, segments);
  b.Disc(r, -h, segments, false);
}

// Sphere or capsule: rings of latitude per hemisphere, the halves pushed apart by gap.
void Capsule(Builder& b, float r, float gap, int segments, int rings) {
  std::vector<Vec2> profile, normals;
  for (int k = 0; k <= rings; ++k) {  // bottom pole to equator
    float a = -kPi / 2 + (kPi / 2) * k / rings;
    profile.push_back({std::cos(a) * r, std::sin(a) * r - gap});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  for (int k = gap > 0 ? 0 : 1; k <= rings; ++k) {  // equator to top pole
    float a = (kPi / 2) * k / rings;
    profile.push_back({std::cos(a) * r, std::sin(a) * r + gap});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  profile.front().x = profile.back().x = 0;
  Lathe(b, profile, normals, segments);
}

void Plane(Builder& b, Vec3 size, int segments) {
  int n = std::max(1, segments);
  uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      b.Add({(u - 0.5f) * size.x, 0, (0.5f - v) * size.z}, {0, 1, 0}, {u, v});
    }
  const uint32_t w = static_cast<uint32_t>(n + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
      uint32_t a = first + j * w + i;  // near the far (+z) left corner
      // a -> a+1 runs +x, a -> a+w runs -z: cross(+x, -z) = +y.
      b.Quad(a, a + 1, a + 1 + w, a + w);
    }
}

void QuadShape(Builder& b, Vec3 size) {
  float x = size.x * 0.5f, y = size.y * 0.5f;
  Vec3 n(0, 0, -1);
  uint32_t bl = b.Add({-x, -y, 0}, n, {0, 1}), tl = b.Add({-x, y, 0}, n, {0, 0});
  uint32_t tr = b.Add({x, y, 0}, n, {1, 0}), br = b.Add({x, -y, 0}, n, {1, 1});
  b.Quad(bl, tl, tr, br);
}

void Ring(Builder& b, float outer, float inner, float height, int segments) {
  float h = height * 0.5f;
  inner = std::clamp(inner, 0.0f, outer);
  Lathe(b, {{outer, -h}, {outer, h}}, {{1, 0}, {1, 0}}, segments);
  Lathe(b, {{inner, h}, {inner, -h}}, {{-1, 0}, {-1, 0}}, segments);
  // Top and bottom annuli (a profile's face is on its right as it runs).
  Lathe(b, {{outer, h}, {inner, h}}, {{0, 1}, {0, 1}}, segments);
  Lathe(b, {{inner, -h}, {outer, -h}}, {{0, -1}, {0, -1}}, segments);
}

// An outline in x-z extruded by height; its caps are fans over convex pieces. Pieces and
// outline run clockwise seen from above (+x right, +z up the page).
void Prism(Builder& b, const std::vector<std::vector<Vec2>>& pieces, const std::vector<Vec2>& outline, float height,
           Vec2 extent) {
  float h = height * 0.5f;
  auto uv = [&](Vec2 p) { return Vec2(p.x / extent.x + 0.5f, 0.5f - p.y / extent.y); };
  for (auto& piece : pieces)
    for (int side = 0; side < 2; ++side) {
      float y = side == 0 ? h : -h;
      Vec3 n(0, side == 0 ? 1.0f : -1.0f, 0);
      uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
      for (Vec2 p : piece) b.Add({p.x, y, p.y}, n, uv(p));
      for (uint32_t i = 1; i + 1 < piece.size(); ++i) {
        if (side == 0)
          b.Tri(first, first + i, first + i + 1);
        else
          b.Tri(first, first + i + 1, first + i);
      }
    }
  for (size_t i = 0; i < outline.size(); ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
    Vec3 a(p.x, -h, p.y), c(q.x, h, q.y);
    Vec3 n = Normalized(glm::cross(Vec3(q.x - p.x, 0, q.y - p.y), Vec3(0, 1, 0)));
    uint32_t v0 = b.Add(a, n, {0, 1}), v1 = b.Add({q.x, -h, q.y}, n, {1, 1});
    uint32_t v2 = b.Add(c, n, {1, 0}), v3 = b.Add({p.x, h, p.y}, n, {0, 0});
    b.Quad(v0, v1, v2, v3);
  }
}

void Arrow(Builder& b, Vec3 size, float height) {
  float w = size.x * 0.5f, len = size.z, shaft = w * 0.45f;
  float headLen = std::min(len * 0.45f, size.x * 0.9f);
  float back = -len * 0.5f, neck = len * 0.5f - headLen, tip = len * 0.5f;
  // Clockwise seen from above, starting at the back left.
  std::vector<Vec2> rect = {{-shaft, back}, {-shaft, neck}, {shaft, neck}, {shaft, back}};
  std::vector<Vec2> head = {{-w, neck}, {0, tip}, {w, neck}};
  std::vector<Vec2> outline = {{-shaft, back}, {-shaft, neck}, {-w, neck},   {0, tip},
                               {w, neck},      {shaft, neck},  {shaft, back}};
  Prism(b, {rect, head}, outline, height, {size.x, len});
}

void Unweld(MeshData& m) {
  MeshData flat;
  flat.vertices.reserve(m.indices.size());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(n, n) < 1e-20f) continue;  // collapsed at a pole
    n = glm::normalize(n);
    for (const Vertex* v : {&a, &b, &c}) {
      flat.indices.push_back(static_cast<uint32_t>(flat.vertices.size()));
      flat.vertices.push_back({v->position, n, v->uv});
    }
  }
  m.vertices = std::move(flat.vertices);
  m.indices = std::move(flat.indices);
}

}  // namespace

bool IsKnownShape(const std::string& s) {
  for (const char* k : {"box", "roundedBox", "cylinder", "cone", "sphere", "capsule", "plane", "quad", "ring", "arrow"})
    if (s == k) return true;
  return false;
}

bool BuildProceduralMesh(const MeshSpec& spec, MeshData& out) {
  out = MeshData{};
  Builder b{out};
  const int seg = std::clamp(spec.segments, 3, 128);
  const int rings = std::clamp(spec.rings, 2, 64);
  const float r = std::max(spec.radius, 1e-4f);
  bool known = true;
  if (spec.shape == "box") {
    Box(b, spec.size);
  } else if (spec.shape == "roundedBox") {
    if (spec.bevel > 0)
      RoundedBox(b, spec.size, spec.bevel, seg);
    else
      Box(b, spec.size);
  } else if (spec.shape == "cylinder") {
    Cylinder(b, r, spec.height, seg);
  } else if (spec.shape == "cone") {
    Cone(b, r, spec.height, seg);
  } else if (spec.shape == "sphere") {
    Capsule(b, r, 0, seg, std::max(rings / 2, 1));
  } else if (spec.shape == "capsule") {
    Capsule(b, r, std::max(spec.height * 0.5f - r, 0.0f), seg, std::max(rings / 2, 1));
  } else if (spec.shape == "plane") {
    Plane(b, spec.size, std::clamp(spec.segments, 1, 128));
  } else if (spec.shape == "quad") {
    QuadShape(b, spec.size);
  } else if (spec.shape == "ring") {
    Ring(b, r, spec.innerRadius, spec.height, seg);
  } else if (spec.shape == "arrow") {
    Arrow(b, spec.size, spec.height);
  } else {
    Box(b, spec.size);
    known = false;
  }
  if (spec.flat) Unweld(out);
  out.ComputeBounds();
  return known;
}

}  // namespace eng
