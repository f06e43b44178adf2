/*
 * Measures, checks and stores meshes, with shared and dynamic ones in a single vector indexed by
 * MeshId. Find builds a mesh once per spec key, while CreateDynamic prefers a slot that Release
 * gave back. Adding a mesh can reallocate the vector, so references from Get or GetMutable must
 * not be held across either call.
 */
#include "engine/render/Mesh.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace eng {

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  boundsMin = boundsMax = vertices[0].position;
  for (auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

void MeshSpec::CheckFields(FieldCheck& check) const {
  check.That(IsKnownShape(shape), "shape",
             "unknown shape \"" + shape.substr(0, 40) +
                 "\" (box, roundedBox, cylinder, cone, sphere, capsule, plane, quad, ring or arrow)");
  check.Within("segments", segments, 1, 256).Within("rings", rings, 1, 256);
  constexpr float kMaxExtent = 1e4f;
  check.Within("radius", radius, -kMaxExtent, kMaxExtent).Within("height", height, -kMaxExtent, kMaxExtent);
  check.Within("innerRadius", innerRadius, -kMaxExtent, kMaxExtent).Within("bevel", bevel, -kMaxExtent, kMaxExtent);
  // Negative extents pass, down to -10000 on each axis.
  for (int i = 0; i < 3; ++i) check.Within("size", size[i], -kMaxExtent, kMaxExtent);
}

std::string MeshSpec::Key() const {
  char buf[256];
  // The default spec gives "box|1,1,1|0.5|0.25|1|0.1|12|6|0". %g writes six significant digits, so
  // sizes that differ only beyond those share a mesh.
  std::snprintf(buf, sizeof buf, "%s|%g,%g,%g|%g|%g|%g|%g|%d|%d|%d", shape.c_str(), size.x, size.y, size.z, radius,
                innerRadius, height, bevel, segments, rings, flat ? 1 : 0);
  return buf;
}

MeshId MeshLibrary::Find(const MeshSpec& spec) {
  std::string key = spec.Key();
  if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
  MeshData data;
  // The fallback box is stored under the unknown shape's key, so later lookups return it without
  // logging again.
  if (!BuildProceduralMesh(spec, data) && log_) log_->Error("Unknown mesh shape \"" + spec.shape + "\"; drawing a box");
  data.ComputeBounds();
  MeshId id = static_cast<MeshId>(meshes_.size());
  meshes_.push_back(std::move(data));
  byKey_.emplace(std::move(key), id);
  return id;
}

MeshId MeshLibrary::CreateDynamic(MeshData data) {
  data.ComputeBounds();
  if (!free_.empty()) {
    MeshId id = free_.back();
    free_.pop_back();
    // The version carries on from the slot's last user: released at 4 it becomes 5, and reuse
    // makes it 6, so the same id never repeats a version for new contents.
    data.version = meshes_[static_cast<size_t>(id)].version + 1;
    meshes_[static_cast<size_t>(id)] = std::move(data);
    return id;
  }
  meshes_.push_back(std::move(data));
  return static_cast<MeshId>(meshes_.size() - 1);
}

void MeshLibrary::UpdateDynamic(MeshId id, MeshData data) {
  if (!Valid(id)) return;
  data.ComputeBounds();
  data.version = meshes_[static_cast<size_t>(id)].version + 1;
  meshes_[static_cast<size_t>(id)] = std::move(data);
}

void MeshLibrary::Release(MeshId id) {
  if (!Valid(id)) return;
  MeshData& m = meshes_[static_cast<size_t>(id)];
  m.vertices.clear();
  m.indices.clear();
  ++m.version;
  // The emptied entry stays in the vector, because erasing it would shift the ids of the meshes
  // after it.
  free_.push_back(id);
}

}  // namespace eng
