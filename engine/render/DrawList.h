// What one frame draws, as plain data: built by the Renderer without GL, drawn by the GL
// backend (engine/render/gl), counted by tests and benchmarks.
//
// Instances are grouped into batches; each batch is one instanced draw call of one mesh
// with up to four textures, each with its shading. Batches come in draw order: opaque
// ones, then the blob shadows, then transparent ones back to front.
//
// Opaque mesh instances are retained: they live in InstanceBuffers that stay from frame
// to frame, and a build lists only the slots it wrote, so the backend uploads those
// alone. Everything else (shadows, transparent things) is rebuilt each frame in
// DrawList::instances. Merged meshes (MeshMerger) draw once, each vertex taking its
// placement and colour from its member's slot in DrawList::members.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

// One drawn copy of a mesh. uvTransform is (scale.x, scale.y, offset.x, offset.y).
// emission.w is no colour: it picks the copy's slot (texture and shading) in its batch.
struct InstanceData {
  Mat4 model{1};
  Vec4 color{1};
  Vec4 emission{0, 0, 0, 0};
  Vec4 uvTransform{1, 1, 0, 0};
};

// Instance slots kept between frames, one buffer per opaque batch key. Unused slots are
// all zeros and draw nothing, so a batch may span them. `dirty` lists the slots written
// since the last build (maybe twice): during this build, and between the two, where a
// hidden or removed thing empties its slot. `rewritten` means all of them may have changed.
struct InstanceBuffer {
  uint32_t id = 0;  // unique per renderer, for the backend's copies
  std::vector<InstanceData> slots;
  std::vector<uint32_t> dirty;
  bool rewritten = true;
  size_t listed = 0;  // dirty entries the last build handed over

  void Write(uint32_t slot, const InstanceData& instance) {
    slots[slot] = instance;
    dirty.push_back(slot);
  }
  // A build starts: what the last one listed has been uploaded; what was written since
  // stays dirty.
  void BeginBuild() {
    dirty.erase(dirty.begin(), dirty.begin() + static_cast<std::ptrdiff_t>(listed));
    listed = 0;
    rewritten = false;
  }
  // The build hands the buffer over to the backend.
  void EndBuild() { listed = dirty.size(); }
  void Rewrite() {
    rewritten = true;
    dirty.clear();
  }
};

enum class DrawPass : uint8_t { Opaque, Shadow, Transparent };
// How the fragment is coloured.
enum class DrawShading : uint8_t {
  Lit,    // directional light + sky/ground ambient, texture x colour + emission
  Unlit,  // texture x colour + emission
  Text,   // distance-field glyphs (the atlas's red channel); emission.x is the weight
};

// A texture and how it is shaded: one of a batch's slots.
struct DrawSlot {
  TextureHandle texture = 0;
  DrawShading shading = DrawShading::Lit;
  bool operator==(const DrawSlot&) const = default;
};
inline constexpr int kSlotsPerBatch = 4;

struct DrawBatch {
  MeshId mesh = kNoMesh;
  // Most batches use one slot; transparent neighbours of different textures share a
  // call through up to four.
  DrawSlot slots[kSlotsPerBatch] = {};
  int slotCount = 1;
  DrawPass pass = DrawPass::Opaque;
  bool doubleSided = false;
  // A merged mesh: its vertices name their member's slot in DrawList::members (uv.x).
  bool merged = false;
  // Into `retained`'s slots, else into DrawList::instances.
  const InstanceBuffer* retained = nullptr;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;   // slots the draw call spans
  uint32_t drawnInstances = 0;  // of a retained span, the live ones (the rest are empty)

  TextureHandle texture() const { return slots[0].texture; }
  DrawShading shading() const { return slots[0].shading; }
  // The slot of this texture and shading, added if there is room; -1 when full.
  int SlotFor(DrawSlot s) {
    for (int i = 0; i < slotCount; ++i)
      if (slots[i] == s) return i;
    if (slotCount == kSlotsPerBatch) return -1;
    slots[slotCount] = s;
    return slotCount++;
  }
};

// What a Light sets, besides its direction.
struct LightSettings {
  Color color{1.0f, 0.95f, 0.85f, 1};
  float intensity = 1.0f;
  Color skyColor{0.72f, 0.80f, 0.92f, 1};
  Color groundColor{0.45f, 0.40f, 0.35f, 1};
  bool fog = false;
  Color fogColor{0.75f, 0.88f, 1.0f, 1};
  float fogStart = 40, fogEnd = 120;
};

struct SceneLighting : LightSettings {
  Vec3 direction{-0.4f, -0.8f, 0.45f};  // the way light travels, normalised
};

struct DrawList {
  bool hasCamera = false;
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 cameraPosition{0};
  Color clearColor{0.55f, 0.80f, 0.95f, 1};
  SceneLighting lighting;
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> batches;
  // Every retained buffer, drawn this frame or not: the backend uploads their dirty slots.
  std::vector<const InstanceBuffer*> buffers;
  // The merged meshes' member slots (null without any).
  const InstanceBuffer* members = nullptr;
  uint64_t frame = 0;  // counts builds: a backend that missed one uploads whole buffers

  void Clear() {
    instances.clear();
    batches.clear();
    buffers.clear();
    members = nullptr;
    hasCamera = false;
    ++frame;
  }
  const InstanceData* InstancesOf(const DrawBatch& b) const {
    return (b.retained ? b.retained->slots.data() : instances.data()) + b.firstInstance;
  }
};

}  // namespace eng
