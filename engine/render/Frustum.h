// The six planes of a view-projection, for dropping things the camera cannot see.
#pragma once
#include <algorithm>
#include <cmath>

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
  bool MeshVisible(const MeshData& mesh, const Mat4& model) const {
    const Vec4 s = BoundingSphere(mesh, model);
    return SphereVisible(Vec3(s), s.w);
  }
  // A mesh's bounding sphere under a model matrix: centre and radius.
  static Vec4 BoundingSphere(const MeshData& mesh, const Mat4& model) {
    const Vec3 centre = Vec3(model * Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return Vec4(centre, glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale);
  }
  bool BoxVisible(Vec3 min, Vec3 max) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      const Vec3 far(n.x >= 0 ? max.x : min.x, n.y >= 0 ? max.y : min.y, n.z >= 0 ? max.z : min.z);
      if (glm::dot(n, far) + p.w < 0) return false;
    }
    return true;
  }
};

// A radius under a model matrix: grown by the largest scale.
inline float WorldRadius(float localRadius, const Mat4& model) {
  const float scale2 = std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                                 glm::dot(Vec3(model[2]), Vec3(model[2]))});
  return localRadius * std::sqrt(scale2);
}

// A sphere (centre, radius) under a model matrix.
inline Vec4 WorldSphere(Vec4 localSphere, const Mat4& model) {
  return Vec4(Vec3(model * Vec4(Vec3(localSphere), 1)), WorldRadius(localSphere.w, model));
}

// Grows a box to take in a sphere.
inline void EncloseSphere(Vec3& min, Vec3& max, Vec4 sphere) {
  min = glm::min(min, Vec3(sphere) - sphere.w);
  max = glm::max(max, Vec3(sphere) + sphere.w);
}

}  // namespace eng
