// What one frame draws, as plain data: built by the Renderer without GL, drawn by the GL
// backend (engine/render/gl), counted by tests and benchmarks.
//
// Instances are grouped into batches; each batch is one instanced draw call of one mesh
// with one texture and shading. Batches come in draw order: opaque ones, then the blob
// shadows, then transparent ones back to front.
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
  uint32_t firstInstance = 0;  // into DrawList::instances
  uint32_t instanceCount = 0;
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

  void Clear() {
    instances.clear();
    batches.clear();
    hasCamera = false;
  }
};

}  // namespace eng
