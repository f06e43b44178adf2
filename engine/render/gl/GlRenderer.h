// The GL backend: draws a Renderer's draw list and overlay with OpenGL ES 3.0 (WebGL2 in
// the browser), the same GLSL ES 3.00 shaders everywhere. The only code of the render
// module that touches GL; the headless build leaves it out (library engine_render_gl).
//
//   GlRenderer gl;
//   if (!gl.Init(&error)) ...                  // with a current GL ES 3 context
//   engine.Frame(dt);                          // builds the draw list
//   gl.Draw(*engine.Get<Renderer>(), fbWidth, fbHeight);
//   // swap buffers
//
// Meshes and textures are uploaded on first use and again when their version changes.
// Each retained instance buffer of the draw list has a GPU copy, and the merged meshes'
// member table a float texture; a frame uploads only the slots the build wrote, in runs.
// State, textures, uniforms and instance pointers are set only when a batch needs them
// changed, so a frame of few batches makes few GL calls (each costs more in WebGL).
// After a lost context (WebGL), call ContextLost() and Init() again on the new context:
// everything is uploaded afresh from the CPU copies.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DirtyRuns.h"
#include "engine/render/Renderer.h"

namespace eng {

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; false with a reason when the context cannot run them.
  bool Init(std::string* error);
  // Draws the scene and then the overlay into the bound framebuffer. The overlay's
  // pixels are the engine's screen; they are stretched to the framebuffer.
  void Draw(Renderer& renderer, int framebufferWidth, int framebufferHeight);
  // Draws the scene at this fraction of the framebuffer's size (offscreen, then
  // stretched over it) under an overlay at full size; 1 draws it straight in.
  void SetSceneScale(float scale) { sceneScale_ = scale; }
  float sceneScale() const { return sceneScale_; }
  // Frees every GL object (needs the context current).
  void Shutdown();
  // Forgets GL objects without freeing them: the context that owned them is gone.
  void ContextLost();
  bool ready() const { return mesh_[kGeneral].id != 0; }
  int drawCallsLastFrame() const { return drawCalls_; }
  // Instance bytes sent to the GPU in the last frame.
  size_t uploadedBytesLastFrame() const { return uploadedBytes_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    uint32_t version = ~0u;
    int indexCount = 0;
    // Where the VAO's instance attributes point now.
    unsigned instanceVbo = 0;
    size_t instanceBase = ~size_t{0};
  };
  struct GpuTexture {
    unsigned id = 0;
    uint32_t version = ~0u;
    bool alphaOnly = false;
  };
  struct OverlayVertex {
    float x, y, u, v;
    float r, g, b, a;
    float localX, localY;
    float text, weight, fill, amount;
    float clip[4];
    float slot;  // which of the draw's textures
  };

  // What the mesh program's view and light uniforms hold.
  struct SceneUniforms {
    float viewProj[16];
    Vec3 vectors[7];  // light direction and colour, sky, ground, camera, fog range, fog colour
    bool operator==(const SceneUniforms&) const = default;
  };

  struct GpuInstances {
    unsigned vbo = 0;
    size_t capacity = 0;  // bytes
    uint64_t frame = 0;   // the draw list's frame it was last brought up to
  };

  // The mesh program's builds (kGeneral or kOneSlot, either with kFog), each with its
  // uniforms' locations and what it holds.
  struct MeshProgram {
    unsigned id = 0;
    int viewProj, modes, alphaTextures, merged, lightDir, lightColor, sky, ground, cameraPos, fog, fogColor;
    int mergedState = -1;
    float modesState[kSlotsPerBatch] = {-1, -1, -1, -1};
    float alphaState[kSlotsPerBatch] = {-1, -1, -1, -1};
    SceneUniforms sceneUniforms{};
    bool sceneUniformsSent = false;
  };

  bool FitSceneTarget(int width, int height);
  bool MakeSceneTarget(int width, int height, bool check);
  void StretchScene(int width, int height);
  void FreeSceneTarget();
  void UploadRetained(const DrawList& list);
  void UploadRuns(const InstanceBuffer& buffer);
  void UploadMembers(const DrawList& list);
  void SendMembers(const InstanceBuffer& table, uint32_t first, uint32_t count);
  void PointInstances(GpuMesh& mesh, unsigned vbo, size_t base);
  const GpuMesh& MeshFor(const MeshLibrary& meshes, MeshId id);
  const GpuTexture& TextureFor(TextureStore& textures, TextureHandle handle);
  void SetSceneUniforms(MeshProgram& program, const DrawList& list);
  MeshProgram& UseMesh(int which, const DrawList& list);
  bool LinkMesh(int build, std::string* error);
  void DrawScene(Renderer& renderer);
  void DrawOverlay(Renderer& renderer);
  void SetPassState(DrawPass pass, bool doubleSided);
  void SetSlots(MeshProgram& program, TextureStore& textures, const DrawBatch& batch);
  void BindTexture(int unit, unsigned id);

  unsigned overlayProgram_ = 0, stretchProgram_ = 0;
  // The scene at a lower resolution: multisampled target, resolved into a texture.
  float sceneScale_ = 1;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, resolveFbo_ = 0, resolveTexture_ = 0, emptyVao_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  // Found once at Init: whether such a target is complete here, and its samples.
  bool sceneTargetWorks_ = false;
  int sceneSamples_ = 0;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  size_t overlayQuadCapacity_ = 0;
  unsigned white_ = 0;
  std::vector<GpuMesh> meshes_;
  std::unordered_map<uint32_t, GpuInstances> retained_;
  DirtyRuns runs_;
  std::unordered_map<TextureHandle, GpuTexture> textures_;
  std::vector<OverlayVertex> overlayVertices_;
  unsigned membersTexture_ = 0;
  uint32_t membersRows_ = 0;
  uint64_t membersFrame_ = 0;
  // What the scene's draws last set (-1, 0: unknown), so that repeats are skipped.
  int passState_ = -1;
  int activeUnit_ = -1;
  unsigned boundTextures_[kSlotsPerBatch] = {};
  static constexpr int kGeneral = 0, kOneSlot = 1, kFog = 2;
  MeshProgram mesh_[4];
  bool fogUnlinkable_ = false;
  int usedMesh_ = -1;  // in use since the scene's draws began
  int drawCalls_ = 0;
  size_t uploadedBytes_ = 0;
  struct {
    int screen, alphaTextures;
  } ou_{};
};

}  // namespace eng
