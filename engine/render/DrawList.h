// What one frame draws, as plain data: built by the Renderer without GL, drawn by the GL
// backend (engine/render/gl), counted by tests and benchmarks.
//
// Instances are grouped into batches; each batch is one instanced draw call of one mesh
// with one texture and shading. Batches come in draw order: opaque ones, then the blob
// shadows, then transparent ones back to front.
//
// Opaque mesh instances are retained: they live in InstanceBuffers that stay from frame
// to frame, and a build lists only the slots it wrote, so the backend uploads those
// alone. Everything else (shadows, transparent things) is rebuilt each frame in
// DrawList::instances.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

// One drawn copy of a mesh. uvTransform is (scale.x, scale.y, offset.x, offset.y).
struct InstanceData {
  Mat4 model{1};
  Vec4 color{1};
  Vec4 emission{0, 0, 0, 0};
  Vec4 uvTransform{1, 1, 0, 0};
};

// Instance slots kept between frames, one buffer per opaque batch key. Unused slots are
// all zeros and draw nothing, so a batch may span them. `dirty` lists the slots the last
// build wrote (maybe twice); `rewritten` means all of them may have changed.
struct InstanceBuffer {
  uint32_t id = 0;  // unique per renderer, for the backend's copies
  std::vector<InstanceData> slots;
  std::vector<uint32_t> dirty;
  bool rewritten = true;
};

enum class DrawPass : uint8_t { Opaque, Shadow, Transparent };
// How the fragment is coloured.
enum class DrawShading : uint8_t {
  Lit,     // directional light + sky/ground ambient, texture x colour + emission
  Unlit,   // texture x colour + emission
  Text,    // distance-field glyphs (the atlas's red channel); emission.x is the weight
};

struct DrawBatch {
  MeshId mesh = kNoMesh;
  TextureHandle texture = 0;
  DrawShading shading = DrawShading::Lit;
  DrawPass pass = DrawPass::Opaque;
  bool doubleSided = false;
  // Into `retained`'s slots, else into DrawList::instances.
  const InstanceBuffer* retained = nullptr;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;  // slots the draw call spans
  uint32_t drawnInstances = 0;  // of a retained span, the live ones (the rest are empty)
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
  uint64_t frame = 0;  // counts builds: a backend that missed one uploads whole buffers

  void Clear() {
    instances.clear();
    batches.clear();
    buffers.clear();
    hasCamera = false;
    ++frame;
  }
  const InstanceData* InstancesOf(const DrawBatch& b) const {
    return (b.retained ? b.retained->slots.data() : instances.data()) + b.firstInstance;
  }
};

}  // namespace eng
