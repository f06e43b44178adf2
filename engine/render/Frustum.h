// The six planes of a view-projection, for dropping things the camera cannot see.
#pragma once
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {

struct Frustum {
  Vec4 planes[6];  // inward normals, normalised: dot(n, p) + w >= 0 inside

  static Frustum FromViewProjection(const Mat4& m) {
    Frustum f;
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) f.planes[i] = raw[i] / glm::length(Vec3(raw[i]));
    return f;
  }
  bool SphereVisible(Vec3 centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
  // A mesh's bounding sphere under a model matrix.
  bool MeshVisible(const MeshData& mesh, const Mat4& model) const {
    const Vec3 centre = Vec3(model * Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return SphereVisible(centre, glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale);
  }
};

}  // namespace eng
