// Mesh renderers of shapes few others share (a station's parts, a tree, the character's
// limbs, a boat) merged into one mesh per shading, sidedness and region of the world, so
// a level's props and movers cost a few draw calls instead of one per shape.
//
// A merged vertex keeps its mesh's own position and names its member's slot in a table
// of instances (placement, colour, emission) that the GPU reads. So a member that moves
// or changes colour rewrites its slot alone, like an instanced piece; only a new shape
// adds vertices. A member that leaves empties its slot and leaves its vertices as a hole
// for the next of the same shape; a group with more holes than members is laid out anew.
//
//   merger.Put(renderer, {mesh, vertices, meshSphere, shading, doubleSided}, instance);  // join or update
//   merger.Move(renderer, model);
//   merger.Remove(renderer);
//   merger.BeginFrame();               // each build: forget the dirty slots the last one listed
//   merger.Rebake(meshes);             // add the vertices of shapes that joined
//   merger.AddBatches(list, &frustum, culled);
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer;

class MeshMerger {
 public:
  // Metres on x and z; the regions are centred on the origin, where levels are.
  static constexpr float kRegionSize = 256;
  // Slots a GPU table row holds, and the rows at most (the texture's height).
  static constexpr uint32_t kSlotsPerRow = 64;
  static constexpr uint32_t kMaxRows = 2048;

  MeshMerger() = default;
  MeshMerger(const MeshMerger&) = delete;
  MeshMerger& operator=(const MeshMerger&) = delete;

  // What a renderer draws, as far as merging goes.
  struct Shape {
    MeshId mesh;
    uint32_t vertices;
    Vec4 meshSphere;  // the mesh's own bounding sphere (centre, radius)
    DrawShading shading;
    bool doubleSided;
  };
  // Joins the renderer (or rewrites its slot when it is already in with this shape);
  // false when the table is full (the renderer stays instanced).
  bool Put(MeshRenderer& r, const Shape& shape, const InstanceData& instance);
  // A member's new placement.
  void Move(MeshRenderer& r, const Mat4& model);
  void Remove(MeshRenderer& r);
  void BeginFrame();
  void Rebake(MeshLibrary& meshes);
  void AddBatches(DrawList& list, const Frustum* frustum, int& culled);
  // Frees the merged meshes and forgets every member.
  void Clear(MeshLibrary* meshes);
  size_t memberCount() const;
  const InstanceBuffer& table() const { return table_; }

 private:
  struct Member {
    MeshRenderer* renderer;  // null: a hole, its vertices kept for the next of its mesh
    MeshId mesh;
    uint32_t slot;      // in the table
    uint32_t vertices;  // of its mesh
    Vec4 meshSphere;
  };
  struct Group {
    DrawShading shading;
    bool doubleSided;
    std::vector<Member> members;
    std::vector<uint32_t> holes;  // member indices
    size_t baked = 0;             // members whose vertices the merged mesh holds
    MeshId mesh = kNoMesh;
    uint32_t live = 0;
    uint64_t liveVertices = 0, holeVertices = 0;
    Vec3 min{1e30f}, max{-1e30f};  // grows as members move, until a relayout
  };
  uint32_t GroupFor(const Mat4& model, const Shape& shape);
  uint32_t JoinGroup(Group& g, const Shape& shape);
  uint32_t TakeSlot();
  void Append(Group& g, MeshLibrary& meshes);
  void Relayout(Group& g, MeshLibrary& meshes);

  std::vector<std::unique_ptr<Group>> groups_;
  std::unordered_map<uint64_t, uint32_t> groupOf_;
  InstanceBuffer table_;
  std::vector<uint32_t> freeSlots_;
};

}  // namespace eng
