// Props that stay put, merged: mesh renderers of meshes that few others share (a
// station's parts, a tree, a fence) are baked, once they have rested a while, into one
// mesh per shading, sidedness and region of the world, their colours looked up in a
// palette texture. So a level's props cost a few draw calls instead of one per shape.
//
//   merger.Add(renderer, mesh, shading, doubleSided);  // it rests: merge it
//   merger.Remove(renderer);                           // it moved or changed: take it out
//   merger.Rebake(meshes, textures);                   // rebuild the groups that changed
//   merger.AddBatches(list, &frustum, culled);
//
// Only plain opaque renderers merge (no texture, no emission, default tiling). A group
// is rebaked whole when a member joins or leaves; members are props, so that is rare.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

class MeshRenderer;

class StaticMerger {
 public:
  // Metres on x and z; the regions are centred on the origin, where levels are.
  static constexpr float kRegionSize = 256;

  StaticMerger() = default;
  StaticMerger(const StaticMerger&) = delete;
  StaticMerger& operator=(const StaticMerger&) = delete;

  // False when the palette is full (the renderer stays instanced).
  bool Add(MeshRenderer& r, MeshId mesh, DrawShading shading, bool doubleSided, const Mat4& model, Color color);
  void Remove(MeshRenderer& r);
  void Rebake(MeshLibrary& meshes, TextureStore& textures);
  void AddBatches(DrawList& list, const Frustum* frustum, int& culled) const;
  // Frees the baked meshes and forgets every member.
  void Clear(MeshLibrary* meshes);
  size_t memberCount() const;

 private:
  struct Member {
    MeshRenderer* renderer;
    MeshId mesh;
    Mat4 model;
    uint32_t colour;  // palette entry
  };
  struct Group {
    DrawShading shading;
    bool doubleSided;
    std::vector<Member> members;
    MeshId baked = kNoMesh;
    bool dirty = false;
    Vec3 min{0}, max{0};
  };
  uint32_t PaletteEntry(Color c);
  void Bake(Group& g, MeshLibrary& meshes);

  std::vector<std::unique_ptr<Group>> groups_;
  std::unordered_map<uint64_t, uint32_t> groupOf_;
  std::unordered_map<uint32_t, uint32_t> paletteOf_;  // packed RGBA -> entry
  std::vector<uint8_t> palette_;
  bool paletteDirty_ = false;
  TextureHandle paletteTexture_ = 0;
};

}  // namespace eng
