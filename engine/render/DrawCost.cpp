#include "engine/render/DrawCost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// A convex polygon, at most a triangle cut by five planes.
struct Polygon {
  Vec4 p[9];
  int n = 0;
};

// Keeps the part where dot(plane, p) >= 0.
Polygon Clip(const Polygon& in, Vec4 plane) {
  Polygon out;
  for (int i = 0; i < in.n; ++i) {
    const Vec4 a = in.p[i], b = in.p[(i + 1) % in.n];
    const float da = glm::dot(plane, a), db = glm::dot(plane, b);
    if (da >= 0) out.p[out.n++] = a;
    if ((da >= 0) != (db >= 0)) out.p[out.n++] = a + (b - a) * (da / (da - db));
  }
  return out;
}

// Twice the signed area of a polygon in normalised device coordinates (y up).
float SignedArea2(const Polygon& poly) {
  float a = 0;
  for (int i = 0; i < poly.n; ++i) {
    const Vec4 p = poly.p[i], q = poly.p[(i + 1) % poly.n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

struct Counter {
  Mat4 viewProj;
  float width, height;
  DrawCost cost;
  double area = 0;  // in pixels

  // A triangle in clip space: clipped to the view volume's sides and near plane, then
  // culled by its winding as the backend does (outward faces run clockwise).
  void Triangle(Vec4 a, Vec4 b, Vec4 c, bool cullBack) {
    Polygon poly;
    poly.p[0] = a;
    poly.p[1] = b;
    poly.p[2] = c;
    poly.n = 3;
    static const Vec4 kPlanes[] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}};
    for (const Vec4& plane : kPlanes) {
      poly = Clip(poly, plane);
      if (poly.n < 3) return;
    }
    for (int i = 0; i < poly.n; ++i) {
      if (poly.p[i].w <= 0) return;  // all of it on the eye: an empty slot's zeros
      poly.p[i] /= poly.p[i].w;
    }
    const float signed2 = SignedArea2(poly);
    if (cullBack && signed2 > 0) return;
    area += std::abs(signed2) * 0.125 * width * height;  // NDC spans 2 x 2
  }

  void Mesh(const MeshData& mesh, const Mat4& model, bool cullBack) {
    const Mat4 m = viewProj * model;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
      Triangle(m * Vec4(mesh.vertices[mesh.indices[i]].position, 1),
               m * Vec4(mesh.vertices[mesh.indices[i + 1]].position, 1),
               m * Vec4(mesh.vertices[mesh.indices[i + 2]].position, 1), cullBack);
  }

  // A merged mesh's vertices each name their member's slot, whose model places them.
  void Merged(const MeshData& mesh, const InstanceBuffer& members, bool cullBack) {
    auto at = [&](uint32_t index) {
      const Vertex& v = mesh.vertices[index];
      const auto slot = static_cast<size_t>(v.uv.x + 0.5f);
      const Mat4& model = slot < members.slots.size() ? members.slots[slot].model : Mat4(0);
      return viewProj * (model * Vec4(v.position, 1));
    };
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
      Triangle(at(mesh.indices[i]), at(mesh.indices[i + 1]), at(mesh.indices[i + 2]), cullBack);
  }
};

}  // namespace

DrawCost MeasureDrawCost(const Renderer& renderer, int width, int height) {
  const DrawList& list = renderer.drawList();
  Counter count{list.projection * list.view, static_cast<float>(width), static_cast<float>(height), {}};
  if (list.hasCamera)
    for (const DrawBatch& b : list.batches) {
      if (!renderer.meshes().Valid(b.mesh)) continue;
      const MeshData& mesh = renderer.meshes().Get(b.mesh);
      const bool cullBack = b.pass == DrawPass::Opaque && !b.doubleSided;
      count.cost.vertices += static_cast<int64_t>(mesh.indices.size()) * b.instanceCount;
      if (b.merged) {
        if (list.members) count.Merged(mesh, *list.members, cullBack);
        continue;
      }
      const InstanceData* instances = list.InstancesOf(b);
      for (uint32_t i = 0; i < b.instanceCount; ++i) count.Mesh(mesh, instances[i].model, cullBack);
    }
  // The overlay's quads, in the engine's screen pixels, clipped to the screen (their own
  // clip rectangles discard pixels in the shader, after shading them).
  const double sceneArea = count.area;
  const Screen& screen = renderer.engine().screen();
  const float sx = static_cast<float>(width) / static_cast<float>(std::max(screen.width, 1));
  const float sy = static_cast<float>(height) / static_cast<float>(std::max(screen.height, 1));
  for (const OverlayQuad& q : renderer.overlay().quads()) {
    count.cost.vertices += 6;
    const auto ndc = [&](Vec2 p) { return Vec4(p.x * sx / width * 2 - 1, 1 - p.y * sy / height * 2, 0, 1); };
    count.Triangle(ndc(q.corners[0]), ndc(q.corners[1]), ndc(q.corners[2]), false);
    count.Triangle(ndc(q.corners[0]), ndc(q.corners[2]), ndc(q.corners[3]), false);
  }
  count.cost.fragments = std::llround(count.area);
  count.cost.overlayFragments = std::llround(count.area - sceneArea);
  count.cost.overdraw = count.area / (static_cast<double>(width) * height);
  return count.cost;
}

}  // namespace eng
