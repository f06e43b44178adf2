// Meshes: vertex data (GL-free), the description of a procedural mesh, and the library
// that builds each described mesh once and hands out ids.
//
// A MeshSpec names a shape and its parameters; scene files write it inline:
//   "mesh": {"shape": "roundedBox", "size": [1, 0.5, 1], "bevel": 0.1}
//   "mesh": {"shape": "cylinder", "radius": 0.3, "height": 1, "segments": 12, "flat": true}
// Shapes (all centred on the origin unless noted; y up):
//   box         size
//   roundedBox  size, bevel (corner radius), segments (per corner quarter)
//   cylinder    radius, height, segments
//   cone        radius, height, segments (apex at +height/2)
//   sphere      radius, segments (around), rings (pole to pole)
//   capsule     radius, height (overall), segments, rings (per cap)
//   plane       size.x by size.z on y = 0, facing +y; segments per side
//   quad        size.x by size.y in z = 0, facing -z (towards a camera looking +z)
//   ring        radius (outer), innerRadius, height (thickness), segments; on y = 0
//   arrow       size.x wide, size.z long, height thick, pointing +z, flat on y = 0
// "flat": true gives faceted (per-face) normals, the low-poly look.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  Vec3 boundsMin{0};
  Vec3 boundsMax{0};
  uint32_t version = 0;  // bumped when a dynamic mesh changes
  size_t triangleCount() const { return indices.size() / 3; }
  void ComputeBounds();
};

struct MeshSpec {
  std::string shape = "box";
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float innerRadius = 0.25f;
  float height = 1;
  float bevel = 0.1f;
  int segments = 12;
  int rings = 6;
  bool flat = false;

  static void Fields(FieldList<MeshSpec>& f) {
    f("shape", &MeshSpec::shape)("size", &MeshSpec::size)("radius", &MeshSpec::radius)(
        "innerRadius", &MeshSpec::innerRadius)("height", &MeshSpec::height)("bevel", &MeshSpec::bevel)(
        "segments", &MeshSpec::segments)("rings", &MeshSpec::rings)("flat", &MeshSpec::flat);
  }
  // A shape the library builds, and no more vertices than a phone can take.
  void CheckFields(FieldCheck& check) const;
  std::string Key() const;  // equal for specs that build the same mesh
};

using MeshId = int32_t;
inline constexpr MeshId kNoMesh = -1;

class MeshLibrary {
 public:
  explicit MeshLibrary(Log* log = nullptr) : log_(log) {}
  // The mesh a spec describes, built on first use. An unknown shape logs an error once
  // and gives a box.
  MeshId Find(const MeshSpec& spec);
  // A mesh owned by one user (morphing meshes); Release frees it.
  MeshId CreateDynamic(MeshData data);
  void UpdateDynamic(MeshId id, MeshData data);
  void Release(MeshId id);
  const MeshData& Get(MeshId id) const { return meshes_[static_cast<size_t>(id)]; }
  MeshData& GetMutable(MeshId id) { return meshes_[static_cast<size_t>(id)]; }
  size_t size() const { return meshes_.size(); }
  bool Valid(MeshId id) const { return id >= 0 && static_cast<size_t>(id) < meshes_.size(); }

 private:
  std::vector<MeshData> meshes_;
  std::vector<MeshId> free_;
  std::unordered_map<std::string, MeshId> byKey_;
  Log* log_;
};

// Builds the vertex data of a spec; false (and a box) for an unknown shape.
bool BuildProceduralMesh(const MeshSpec& spec, MeshData& out);
bool IsKnownShape(const std::string& shape);

}  // namespace eng
