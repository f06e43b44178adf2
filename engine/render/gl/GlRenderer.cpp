/*
 * Draws a frame's DrawList and the overlay's quads with GL ES 3.0. Draw frees destroyed textures,
 * picks the screen or a smaller offscreen target, runs DrawScene, stretches the result if needed
 * and puts the overlay on top at full resolution. GPU copies of meshes, textures and instance
 * buffers are brought up to date by version or frame number just before use. Much of the code
 * avoids repeated GL calls by remembering what is bound or set, so a direct GL call elsewhere must
 * leave those records true or reset them. Init has to succeed before drawing, and Shutdown needs
 * the context still current.
 */
#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"

namespace eng {

namespace {

// The first unit past the batch's texture slots 0-3, so binding those leaves the member table in
// place.
constexpr int kMembersUnit = 4;
// A slot is 7 texels of four floats: four columns of the model matrix, then colour, emission and
// uv transform. A table row is therefore 7 * kSlotsPerRow texels wide.
constexpr int kTexelsPerSlot = static_cast<int>(sizeof(InstanceData) / sizeof(Vec4));
static_assert(sizeof(InstanceData) == 7 * sizeof(Vec4), "the member table's layout in the mesh shader");
constexpr int kMembersWidth = static_cast<int>(MeshMerger::kSlotsPerRow) * kTexelsPerSlot;

void Floats(GLuint location, int count, size_t stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

GlRenderer::~GlRenderer() = default;  // GL objects need a context: Shutdown frees them

bool GlRenderer::LinkMesh(int build, std::string* error) {
  MeshProgram& m = mesh_[build];
  // The reset also drops the remembered uniform values, which belonged to whatever program was
  // here before. It deletes nothing, so the entry must not hold a live program.
  m = MeshProgram{};
  const bool oneSlot = build & kOneSlot;
  m.id = gl::LinkProgram(glshaders::MeshVertex(oneSlot).c_str(), glshaders::MeshFragment(oneSlot, build & kFog).c_str(),
                         error);
  if (!m.id) return false;
  auto at = [&](const char* n) { return glGetUniformLocation(m.id, n); };
  m.viewProj = at("u_viewProj");
  m.modes = at("u_modes");
  m.alphaTextures = at("u_alphaTextures");
  m.merged = at("u_merged");
  m.lightDir = at("u_lightDir");
  m.lightColor = at("u_lightColor");
  m.sky = at("u_sky");
  m.ground = at("u_ground");
  m.cameraPos = at("u_cameraPos");
  m.fog = at("u_fog");
  m.fogColor = at("u_fogColor");
  // Samplers keep their units: slots on 0-3, the member table on kMembersUnit.
  glUseProgram(m.id);
  // A uniform the linker dropped has location -1 and is skipped. glUniform1i acts on the current
  // program, hence the glUseProgram above.
  for (int i = 0; i < kSlotsPerBatch; ++i)
    if (const int l = at(("u_texture" + std::to_string(i)).c_str()); l >= 0) glUniform1i(l, i);
  if (const int l = at("u_members"); l >= 0) glUniform1i(l, kMembersUnit);
  return true;
}

bool GlRenderer::Init(std::string* error) {
  // The fog builds wait for a scene with fog: no island has any.
  const bool meshes = LinkMesh(kGeneral, error) && LinkMesh(kOneSlot, error);
  // Each link is tried only if the one before it worked, so a nonzero stretchProgram_ further down
  // means that all of them linked, and *error holds the first failure.
  overlayProgram_ = meshes ? gl::LinkProgram(glshaders::kOverlayVertex, glshaders::kOverlayFragment, error) : 0;
  stretchProgram_ =
      overlayProgram_ ? gl::LinkProgram(glshaders::kStretchVertex, glshaders::kStretchFragment, error) : 0;
  if (!stretchProgram_) {
    for (MeshProgram& m : mesh_)
      if (m.id) glDeleteProgram(m.id);
    if (overlayProgram_) glDeleteProgram(overlayProgram_);
    for (MeshProgram& m : mesh_) m = MeshProgram{};
    overlayProgram_ = 0;
    return false;
  }
  glGenVertexArrays(1, &emptyVao_);
  ou_.screen = glGetUniformLocation(overlayProgram_, "u_screen");
  ou_.alphaTextures = glGetUniformLocation(overlayProgram_, "u_alphaTextures");
  // The overlay's samplers keep units 0 and up for good, so a draw only has to bind textures.
  glUseProgram(overlayProgram_);
  for (int i = 0; i < kOverlayTexturesPerDraw; ++i)
    glUniform1i(glGetUniformLocation(overlayProgram_, ("u_texture" + std::to_string(i)).c_str()), i);
  glUseProgram(0);
  passState_ = -1;

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayIbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  // The index buffer binding is part of the VAO, unlike the array buffer's, so it has to be made
  // while overlayVao_ is bound. DrawOverlay then gets both attributes and indices from that one
  // VAO.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  const size_t s = sizeof(OverlayVertex);
  // Locations and float counts must match the overlay vertex shader's inputs and the order in
  // which DrawOverlay fills an OverlayVertex.
  Floats(0, 2, s, offsetof(OverlayVertex, x));
  Floats(1, 2, s, offsetof(OverlayVertex, u));
  Floats(2, 4, s, offsetof(OverlayVertex, r));
  Floats(3, 2, s, offsetof(OverlayVertex, localX));
  Floats(4, 4, s, offsetof(OverlayVertex, text));
  Floats(5, 4, s, offsetof(OverlayVertex, clip));
  Floats(6, 1, s, offsetof(OverlayVertex, slot));
  glBindVertexArray(0);

  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  sceneSamples_ = std::min(4, static_cast<int>(most));
  // Tries a 4 x 4 target with the status checks on and frees it at once. If it fails,
  // FitSceneTarget keeps answering false and scenes are drawn straight to the screen at full size.
  sceneTargetWorks_ = MakeSceneTarget(4, 4, true);
  FreeSceneTarget();

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter wants mipmaps; with a single level the texture would be
  // incomplete and sample as black instead of white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void GlRenderer::Shutdown() {
  // Entries for meshes that were not drawn hold 0, which glDelete calls ignore.
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [h, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, g] : retained_) glDeleteBuffers(1, &g.vbo);
  if (membersTexture_) glDeleteTextures(1, &membersTexture_);
  for (MeshProgram& m : mesh_)
    if (m.id) glDeleteProgram(m.id);
  if (overlayProgram_) glDeleteProgram(overlayProgram_);
  if (stretchProgram_) glDeleteProgram(stretchProgram_);
  FreeSceneTarget();
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteBuffers(1, &overlayIbo_);
  glDeleteTextures(1, &white_);
  // Clears the ids just deleted, so that ready() and a second Shutdown don't act on stale ones.
  ContextLost();
}

void GlRenderer::ContextLost() {
  // No GL calls here: the objects went with the context, and their old ids could name new objects
  // in the next one. The zeroed capacities and row count make the next uploads allocate storage
  // again and send everything.
  meshes_.clear();
  textures_.clear();
  retained_.clear();
  membersTexture_ = 0;
  membersRows_ = 0;
  for (MeshProgram& m : mesh_) m = MeshProgram{};
  overlayProgram_ = stretchProgram_ = 0;
  sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = resolveTexture_ = emptyVao_ = 0;
  sceneWidth_ = sceneHeight_ = 0;
  sceneTargetWorks_ = false;
  instanceBuffer_ = overlayVao_ = overlayVbo_ = overlayIbo_ = white_ = 0;
  instanceCapacity_ = overlayQuadCapacity_ = 0;
}

// ---- uploads -------------------------------------------------------------------------

const GlRenderer::GpuMesh& GlRenderer::MeshFor(const MeshLibrary& lib, MeshId id) {
  // Indexed by mesh id, so a high id leaves empty entries below it. Growing moves the entries: a
  // reference from an earlier call is no longer valid after this.
  if (meshes_.size() <= static_cast<size_t>(id)) meshes_.resize(static_cast<size_t>(id) + 1);
  GpuMesh& m = meshes_[static_cast<size_t>(id)];
  const MeshData& data = lib.Get(id);
  // Same version, same contents: nothing to send. After a change the VAO and buffers are kept and
  // only refilled, so the instance pointers recorded in the VAO still hold.
  if (m.vao && m.version == data.version) return m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  Floats(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  Floats(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  Floats(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
  // Locations 3-6 take the model matrix's columns, 7 the colour, 8 the emission and 9 the uv
  // transform, advancing once per instance. Their pointers are left to PointInstances, which must
  // run before the first draw.
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.version = data.version;
  m.indexCount = static_cast<int>(data.indices.size());
  return m;
}

const GlRenderer::GpuTexture& GlRenderer::TextureFor(TextureStore& store, TextureHandle handle) {
  static const GpuTexture none;
  const TextureData* data = store.Get(handle);
  // Handle 0 and destroyed textures give an entry with id 0, for which the callers bind white_.
  if (!data) return none;
  GpuTexture& t = textures_[handle];
  if (t.id && t.version == data->version) return t;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // The bind above replaced whatever the active unit held. Without this note BindTexture could
  // believe the old texture was still there and skip a bind it needs.
  if (activeUnit_ >= 0 && activeUnit_ < kSlotsPerBatch) boundTextures_[activeUnit_] = t.id;
  const bool r8 = data->format == TextureFormat::R8;
  // Rows are packed tight. With GL's default alignment of 4, an R8 texture 5 texels wide would be
  // read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, data->width, data->height, 0, r8 ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, data->pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, data->filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, data->filter ? GL_LINEAR : GL_NEAREST);
  // Set together with the pixels, so a change to filter or repeat shows only once the version
  // moves.
  const GLint wrap = data->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.version = data->version;
  t.alphaOnly = r8;
  return t;
}

// Brings every retained buffer's GPU copy up to this frame: the dirty slots in runs, or
// all of it after a relayout, a growth or a frame this backend did not see.
void GlRenderer::UploadRetained(const DrawList& list) {
  for (const InstanceBuffer* buffer : list.buffers) {
    GpuInstances& g = retained_[buffer->id];
    const size_t bytes = buffer->slots.size() * sizeof(InstanceData);
    // Dirty slots describe one frame's changes. If the last upload was for frame 41 and this is
    // 43, those of 42 were missed and only a full copy is right.
    bool whole = buffer->rewritten || g.frame + 1 != list.frame;
    if (!g.vbo) glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    if (bytes > g.capacity) {
      // Half as much again as needed, so a slowly growing buffer is not reallocated each frame.
      // glBufferData with no data drops the old contents, which is why everything is sent
      // afterwards.
      g.capacity = bytes * 3 / 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.capacity), nullptr, GL_DYNAMIC_DRAW);
      whole = true;
    }
    // Recorded even when nothing is dirty, or the next frame would look like a gap and send the
    // whole buffer.
    g.frame = list.frame;
    if (whole) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), buffer->slots.data());
      uploadedBytes_ += bytes;
    } else if (!buffer->dirty.empty()) {
      UploadRuns(*buffer);
    }
  }
}

void GlRenderer::UploadRuns(const InstanceBuffer& buffer) {
  auto send = [&](uint32_t first, uint32_t count) {
    const size_t bytes = count * sizeof(InstanceData);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(InstanceData)),
                    static_cast<GLsizeiptr>(bytes), &buffer.slots[first]);
    uploadedBytes_ += bytes;
  };
  // Every slot of the span rewritten (all of a block moving): one span, found at once.
  const auto [low, high] = std::minmax_element(buffer.dirty.begin(), buffer.dirty.end());
  // Dirty slots 5, 3, 4 span 5 - 3 = 2, less than their count of 3, so one call sends 3 to 5. A
  // repeated slot can let a clean one in, which merely sends its current value again. The list
  // must not be empty, as minmax_element would give end(); UploadRetained checks that.
  if (*high - *low < buffer.dirty.size()) return send(*low, *high - *low + 1);
  // Clean slots between runs go along when that costs less than a call (each costs more
  // in WebGL than copying a few kilobytes).
  constexpr uint32_t kJoinGap = 32;
  for (const DirtyRuns::Run& r : runs_.Find(buffer.dirty, buffer.slots.size(), kJoinGap)) send(r.first, r.count);
}

// The member table: a float texture of kSlotsPerRow slots a row, grown as the table
// grows; dirty slots go up in runs, cut where a row ends.
void GlRenderer::UploadMembers(const DrawList& list) {
  const InstanceBuffer* table = list.members;
  // membersFrame_ stays behind while there is no table, so the whole table is sent when one
  // returns.
  if (!table) return;
  const auto slots = static_cast<uint32_t>(table->slots.size());
  // Rounded up: one slot more than a full row takes a second row.
  const uint32_t rows = (slots + MeshMerger::kSlotsPerRow - 1) / MeshMerger::kSlotsPerRow;
  bool whole = table->rewritten || membersFrame_ + 1 != list.frame;
  membersFrame_ = list.frame;
  glActiveTexture(GL_TEXTURE0 + kMembersUnit);
  if (!membersTexture_) glGenTextures(1, &membersTexture_);
  glBindTexture(GL_TEXTURE_2D, membersTexture_);
  if (rows > membersRows_) {
    // Grows by half, from at least 4 rows up to kMaxRows: 10 rows needed make 15. glTexImage2D
    // throws the old texels away, so the whole table follows.
    membersRows_ = std::min(std::max(rows * 3 / 2, 4u), MeshMerger::kMaxRows);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kMembersWidth, static_cast<GLsizei>(membersRows_), 0, GL_RGBA, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);  // no mipmaps: complete as it is
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    whole = true;
  }
  if (whole) {
    SendMembers(*table, 0, slots);
  } else if (!table->dirty.empty()) {
    // The gap is 0 here, against UploadRuns' 32: runs are not widened over clean slots, and
    // SendMembers may still have to cut them at row ends.
    for (const DirtyRuns::Run& r : runs_.Find(table->dirty, slots, 0)) SendMembers(*table, r.first, r.count);
  }
}

void GlRenderer::SendMembers(const InstanceBuffer& table, uint32_t first, uint32_t count) {
  constexpr uint32_t kRow = MeshMerger::kSlotsPerRow;
  while (count) {
    // If a row held 100 slots, a run of 205 from slot 98 would go up in three calls: 2 slots to
    // finish row 0, 200 as the whole rows 1 and 2, then 3 at the start of row 3. n is at least 1
    // each time round, so the loop ends.
    const uint32_t column = first % kRow, row = first / kRow;
    // Whole rows in one call when the run starts a row; else up to the row's end.
    const uint32_t rows = column == 0 ? count / kRow : 0;
    const uint32_t n = rows ? rows * kRow : std::min(count, kRow - column);
    if (rows)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(row), kMembersWidth, static_cast<GLsizei>(rows), GL_RGBA,
                      GL_FLOAT, &table.slots[first]);
    else
      glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(column) * kTexelsPerSlot, static_cast<GLint>(row),
                      static_cast<GLsizei>(n) * kTexelsPerSlot, 1, GL_RGBA, GL_FLOAT, &table.slots[first]);
    uploadedBytes_ += n * sizeof(InstanceData);
    first += n;
    count -= n;
  }
}

// ---- frames --------------------------------------------------------------------------

void GlRenderer::Draw(Renderer& renderer, int width, int height) {
  drawCalls_ = 0;
  uploadedBytes_ = 0;
  if (!ready()) return;
  // Done before any drawing, because a freed handle may already belong to a new texture. Dropping
  // the old entry makes TextureFor start afresh for it.
  for (TextureHandle h : renderer.textures().TakeDestroyed())
    if (auto it = textures_.find(h); it != textures_.end()) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
    }
  const DrawList& list = renderer.drawList();
  // At a scale of 0.75 a 1280 x 720 screen gives a 960 x 540 scene. The floor of 1 keeps a
  // minimised window from asking for an empty target.
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * sceneScale_)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * sceneScale_)));
  // The target is fitted last, so none is made without a camera or at nearly full scale. If it
  // can't be had, the scene goes straight to the screen.
  const bool offscreen = list.hasCamera && sceneScale_ < 0.999f && FitSceneTarget(sceneWidth, sceneHeight);
  if (offscreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneWidth, sceneHeight);
  } else {
    glViewport(0, 0, width, height);
  }
  glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
  // glClear obeys the depth mask, so with writes off the old depths would survive.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (list.hasCamera) DrawScene(renderer);
  if (offscreen) StretchScene(width, height);
  DrawOverlay(renderer);
}

// ---- the scene at a lower resolution -------------------------------------------------

// Resizing never asks the GPU anything: a status check waits for the GPU to catch up,
// a frame's stall in the browser, so Init checks a small target of the same kind once.
bool GlRenderer::FitSceneTarget(int width, int height) {
  if (!sceneTargetWorks_) return false;
  if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return true;
  // glTexStorage2D gives storage of a fixed size, so a new size means new objects.
  FreeSceneTarget();
  return MakeSceneTarget(width, height, false);
}

bool GlRenderer::MakeSceneTarget(int width, int height, bool check) {
  const auto samples = static_cast<GLsizei>(sceneSamples_);
  glGenRenderbuffers(1, &sceneColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  // Colour and depth need the same sample count, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool ok = !check || glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glGenTextures(1, &resolveTexture_);
  glBindTexture(GL_TEXTURE_2D, resolveTexture_);
  // One level is all there is, so the minifying filter must be one without mipmaps. GL_LINEAR
  // smooths the stretch, and clamping keeps the opposite edge from bleeding in at the border.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
  ok = ok && (!check || glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
  // Leaves the screen bound; Draw binds sceneFbo_ itself once the target has been fitted.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    FreeSceneTarget();
    return false;
  }
  sceneWidth_ = width;
  sceneHeight_ = height;
  return true;
}

// Resolves the samples and stretches the picture over the screen.
void GlRenderer::StretchScene(int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // GL ES 3.0 resolves samples only between equal rectangles, so this copy can't scale as well.
  // The stretch is a draw of its own from the resolved texture.
  glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // Set directly, behind SetPassState's back; DrawScene forgets passState_ before it relies on it
  // again.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Draw cleared the offscreen target, so the screen's own depth still has to be cleared, and that
  // needs depth writes on.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(stretchProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolveTexture_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++drawCalls_;
}

void GlRenderer::FreeSceneTarget() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (resolveTexture_) glDeleteTextures(1, &resolveTexture_);
  // Zeroed ids make a repeated call harmless, as after a failed MakeSceneTarget in Init.
  sceneFbo_ = resolveFbo_ = sceneColor_ = sceneDepth_ = resolveTexture_ = 0;
  sceneWidth_ = sceneHeight_ = 0;
}

void GlRenderer::SetPassState(DrawPass pass, bool doubleSided) {
  // Pass and sidedness packed in one number: pass * 2, plus 1 if double-sided. Dividing by 2 and
  // taking the remainder get them back below. -1 means that GL's state is unknown, and then
  // everything is set.
  const int state = static_cast<int>(pass) * 2 + (doubleSided ? 1 : 0);
  if (state == passState_) return;
  const bool first = passState_ < 0;
  const DrawPass was = first ? pass : static_cast<DrawPass>(passState_ / 2);
  const bool culledBefore = !first && passState_ % 2 == 0 && was == DrawPass::Opaque;
  passState_ = state;
  // Only single-sided opaque batches cull; the other passes show both faces whatever the batch
  // says.
  const bool cull = !doubleSided && pass == DrawPass::Opaque;
  if (first || cull != culledBefore) cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  // Only the sidedness changed, so blending, depth writes and offset already fit.
  if (!first && pass == was) return;
  if (pass == DrawPass::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return;
  }
  glEnable(GL_BLEND);
  // Alpha adds up with a factor of ONE so that an opaque picture stays opaque: 0.5 over 1 gives
  // 0.5 + 1 * 0.5 = 1. Using the source's alpha there as well would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are tested against depth but don't write it, so they don't hide what is drawn
  // after them. DrawScene turns writes back on at its end.
  glDepthMask(GL_FALSE);
  if (pass == DrawPass::Shadow) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls shadows towards the viewer, so that one lying on a surface wins the depth test instead
    // of flickering with it.
    glPolygonOffset(-1, -4);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

void GlRenderer::BindTexture(int unit, unsigned id) {
  // boundTextures_ covers the slot units only, and 0 in it means unknown. An id passed in must be
  // a real texture, which white_ ensures for empty slots.
  if (boundTextures_[unit] == id) return;
  if (activeUnit_ != unit) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  activeUnit_ = unit;
  glBindTexture(GL_TEXTURE_2D, id);
  boundTextures_[unit] = id;
}

// Binds the batch's textures and sets each slot's shading, where they differ from the
// last batch's.
void GlRenderer::SetSlots(MeshProgram& m, TextureStore& store, const DrawBatch& b) {
  // Slots the batch doesn't use keep 0, so the comparisons below don't depend on leftovers from
  // another batch.
  float modes[kSlotsPerBatch] = {}, alpha[kSlotsPerBatch] = {};
  for (int i = 0; i < b.slotCount; ++i) {
    const GpuTexture& t = TextureFor(store, b.slots[i].texture);
    BindTexture(i, t.id ? t.id : white_);
    modes[i] = static_cast<float>(b.slots[i].shading);
    alpha[i] = t.alphaOnly ? 1.0f : 0.0f;
  }
  static_assert(static_cast<int>(DrawShading::Lit) == 0 && static_cast<int>(DrawShading::Unlit) == 1 &&
                    static_cast<int>(DrawShading::Text) == 2,
                "the mesh shader's u_modes");
  // Uniforms belong to a program, so the last values sent are kept in m and not in the renderer. m
  // must be the current program when they are sent.
  if (!std::equal(modes, modes + kSlotsPerBatch, m.modesState)) {
    glUniform4fv(m.modes, 1, modes);
    std::copy(modes, modes + kSlotsPerBatch, m.modesState);
  }
  if (!std::equal(alpha, alpha + kSlotsPerBatch, m.alphaState)) {
    glUniform4fv(m.alphaTextures, 1, alpha);
    std::copy(alpha, alpha + kSlotsPerBatch, m.alphaState);
  }
}

// No base instance in GL ES 3.0: the instance attributes point at the batch's first
// instance. A VAO keeps them, so a mesh drawn from the same place as before needs nothing.
void GlRenderer::PointInstances(GpuMesh& mesh, unsigned vbo, size_t base) {
  // The caller must have bound this mesh's VAO, since the pointers are stored in whichever one is
  // bound. An instance buffer that grows keeps its id, so unchanged pointers stay good.
  if (mesh.instanceVbo == vbo && mesh.instanceBase == base) return;
  mesh.instanceVbo = vbo;
  mesh.instanceBase = base;
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  // A matrix attribute takes one location per column, 16 bytes apart. glVertexAttribPointer also
  // captures the buffer bound above, so that bind has to come first.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * 16));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, uvTransform)));
}

// The view and the light, sent only when they differ from what the program holds (a
// still camera under a still sun sends nothing).
void GlRenderer::SetSceneUniforms(MeshProgram& m, const DrawList& list) {
  const Mat4 viewProj = list.projection * list.view;
  const SceneLighting& l = list.lighting;
  const float k = l.intensity;
  SceneUniforms u;
  std::copy(&viewProj[0][0], &viewProj[0][0] + 16, u.viewProj);
  u.vectors[0] = l.direction;
  // Intensity is folded into the colour: 0.8 at intensity 1.5 is sent as 1.2, so a change in
  // either one triggers a new send.
  u.vectors[1] = Vec3(l.color.r * k, l.color.g * k, l.color.b * k);
  u.vectors[2] = Vec3(l.skyColor.r, l.skyColor.g, l.skyColor.b);
  u.vectors[3] = Vec3(l.groundColor.r, l.groundColor.g, l.groundColor.b);
  u.vectors[4] = list.cameraPosition;
  // The third component is the fog switch, 1 or 0, next to the start and end distances.
  u.vectors[5] = Vec3(l.fogStart, l.fogEnd, l.fog ? 1.0f : 0.0f);
  u.vectors[6] = Vec3(l.fogColor.r, l.fogColor.g, l.fogColor.b);
  if (m.sceneUniformsSent && u == m.sceneUniforms) return;
  glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, u.viewProj);
  // In the same order as u.vectors; a new entry must be added to both, and to the loop's count.
  // Builds that don't use a vector have -1 for it.
  const int locations[] = {m.lightDir, m.lightColor, m.sky, m.ground, m.cameraPos, m.fog, m.fogColor};
  for (int i = 0; i < 7; ++i)
    if (locations[i] >= 0) glUniform3f(locations[i], u.vectors[i].x, u.vectors[i].y, u.vectors[i].z);
  m.sceneUniforms = u;
  m.sceneUniformsSent = true;
}

// Switches to one of the mesh program's builds; the first use in a scene brings its view
// and light up to date.
GlRenderer::MeshProgram& GlRenderer::UseMesh(int which, const DrawList& list) {
  // A fog build that will not link leaves the scenes without fog, and is not tried again.
  if (list.lighting.fog && !fogUnlinkable_) {
    // The fog build is linked at its first use and kept in mesh_. LinkMesh leaves the new program
    // current, but usedMesh_ doesn't name it yet, so the full switch below still takes place.
    if (mesh_[which | kFog].id || LinkMesh(which | kFog, nullptr))
      which |= kFog;
    else
      fogUnlinkable_ = true;
  }
  MeshProgram& m = mesh_[which];
  // DrawScene resets usedMesh_ to -1, so the first use in a scene gets past this line and has its
  // view and light checked. Later batches of the same build need neither.
  if (usedMesh_ == which) return m;
  glUseProgram(m.id);
  SetSceneUniforms(m, list);
  usedMesh_ = which;
  return m;
}

void GlRenderer::DrawScene(Renderer& renderer) {
  const DrawList& list = renderer.drawList();
  if (list.batches.empty()) return;
  usedMesh_ = -1;
  // The overlay and the stretch bound textures and set state since the last scene.
  passState_ = -1;
  // No real texture has id 0, so the first BindTexture on each unit goes through.
  std::fill(std::begin(boundTextures_), std::end(boundTextures_), 0u);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The world is left-handed and the view mirrors it, so outward faces come out clockwise.
  glFrontFace(GL_CW);

  // Uploads come before the loop because they rebind the array buffer and the active unit, and
  // because the batches point into these buffers.
  UploadRetained(list);
  UploadMembers(list);
  // UploadMembers may have left kMembersUnit active. GL and activeUnit_ are set together here, so
  // that BindTexture and TextureFor start from the truth.
  glActiveTexture(GL_TEXTURE0);
  activeUnit_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = list.instances.size() * sizeof(InstanceData);
  // The same growth as for the retained buffers, but the contents are sent afresh each scene, so
  // nothing needs to be saved.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
  uploadedBytes_ += bytes;

  for (const DrawBatch& b : list.batches) {
    if (!renderer.meshes().Valid(b.mesh) || !b.instanceCount) continue;
    MeshFor(renderer.meshes(), b.mesh);
    // Fetched again because MeshFor returns it const and PointInstances writes to it.
    GpuMesh& mesh = meshes_[static_cast<size_t>(b.mesh)];
    if (!mesh.indexCount) continue;
    SetPassState(b.pass, b.doubleSided);
    // The one-slot build serves plain batches with a single texture slot; merged batches and those
    // with more slots take the general one. UseMesh may swap either for its fog build.
    MeshProgram& program = UseMesh(b.merged || b.slotCount > 1 ? kGeneral : kOneSlot, list);
    SetSlots(program, renderer.textures(), b);
    if (program.merged >= 0 && program.mergedState != (b.merged ? 1 : 0)) {
      program.mergedState = b.merged ? 1 : 0;
      glUniform1i(program.merged, program.mergedState);
    }
    glBindVertexArray(mesh.vao);
    // Retained batches read their own buffer, already filled by UploadRetained; the others share
    // instanceBuffer_. An instance is 7 * 16 = 112 bytes, so a first instance of 10 starts at byte
    // 1120.
    PointInstances(mesh, b.retained ? retained_[b.retained->id].vbo : instanceBuffer_,
                   b.firstInstance * sizeof(InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOverlay(Renderer& renderer) {
  const auto& quads = renderer.overlay().quads();
  if (quads.empty()) return;
  const std::vector<OverlayBatch> batches = BatchOverlay(quads);
  overlayVertices_.clear();
  static const Vec2 kLocal[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Vertices are appended batch by batch, but the draws below find them by quad number. The
  // batches must therefore cover the quads in order and without gaps, so that quad n has vertices
  // 4n to 4n + 3.
  for (const OverlayBatch& b : batches)
    for (uint32_t n = b.first; n < b.first + b.count; ++n) {
      const OverlayQuad& q = quads[n];
      // In the same corner order as kLocal and q.corners: round the quad, starting from the
      // minimum.
      const Vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
      const float slot = static_cast<float>(b.SlotOf(q.texture));
      for (int i = 0; i < 4; ++i)
        overlayVertices_.push_back({q.corners[i].x,
                                    q.corners[i].y,
                                    uv[i].x,
                                    uv[i].y,
                                    q.color.r,
                                    q.color.g,
                                    q.color.b,
                                    q.color.a,
                                    kLocal[i].x,
                                    kLocal[i].y,
                                    q.text ? 1.0f : 0.0f,
                                    q.textWeight,
                                    static_cast<float>(q.fill),
                                    q.fillAmount,
                                    {q.clip.x, q.clip.y, q.clip.z, q.clip.w},
                                    slot});
    }
  glBindVertexArray(overlayVao_);
  // Room for 100 quads becomes 166. Vertex and index storage grow together, so one capacity stands
  // for both.
  if (quads.size() > overlayQuadCapacity_) {
    overlayQuadCapacity_ = quads.size() * 3 / 2 + 16;
    std::vector<uint32_t> idx;
    // Two triangles a quad: quad 1 gets 4, 5, 6 and 4, 6, 7. The pattern doesn't depend on what is
    // drawn, so it is rewritten only on growth.
    for (uint32_t i = 0; i < overlayQuadCapacity_; ++i)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(i * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayQuadCapacity_ * 4 * sizeof(OverlayVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(overlayVertices_.size() * sizeof(OverlayVertex)),
                  overlayVertices_.data());

  glUseProgram(overlayProgram_);
  const Screen& screen = renderer.engine().screen();
  // At least 1 in each direction, so a screen without a size doesn't reach the shader as 0.
  glUniform2f(ou_.screen, static_cast<float>(std::max(screen.width, 1)),
              static_cast<float>(std::max(screen.height, 1)));
  // The overlay covers the scene by draw order alone, so it neither tests nor writes depth, and a
  // mirrored quad isn't culled.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const OverlayBatch& b : batches) {
    float alphaOnly[kOverlayTexturesPerDraw] = {};
    // Units past the batch's textureCount get white_ and a 0 in alphaOnly, instead of what the
    // last batch left there.
    for (int i = 0; i < kOverlayTexturesPerDraw; ++i) {
      const GpuTexture& t = i < b.textureCount ? TextureFor(renderer.textures(), b.textures[i]) : GpuTexture{};
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glBindTexture(GL_TEXTURE_2D, t.id ? t.id : white_);
      alphaOnly[i] = t.alphaOnly ? 1.0f : 0.0f;
    }
    glUniform4fv(ou_.alphaTextures, 1, alphaOnly);
    // Six indices of 4 bytes a quad: a batch starting at quad 10 begins at byte 240 of the index
    // buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  // Depth writes go back on, as DrawScene leaves them too; a later depth clear would do nothing
  // without them.
  glDepthMask(GL_TRUE);
}

}  // namespace eng
