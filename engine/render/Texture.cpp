/*
 * Keeps textures as pixel buffers behind integer handles and paints the built-in pictures. Create
 * fills a slot, a freed one first, Update swaps the pixels, and Destroy empties the slot and
 * queues its handle for TakeDestroyed. Create and Update raise the slot's version, which tells a
 * backend that its copy is stale. Named leads from a name through MakeProceduralTexture, which
 * asks Shade for one texel at a time, to Create, and remembers the handle.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

static size_t BytesPerPixel(TextureFormat f) { return f == TextureFormat::RGBA8 ? 4 : 1; }

TextureHandle TextureStore::Create(int width, int height, TextureFormat format, std::vector<uint8_t> pixels) {
  // Negative sizes count as 0 here, so the cast to size_t can't blow them up before the check
  // below rejects them. A 64 x 64 texture wants 16384 bytes as RGBA8 and 4096 as R8.
  const size_t want =
      static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * BytesPerPixel(format);
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || (!pixels.empty() && pixels.size() != want)) {
    if (log_)
      log_->Error("Can't create a " + std::to_string(width) + " x " + std::to_string(height) + " texture from " +
                  std::to_string(pixels.size()) + " bytes");
    return 0;
  }
  if (pixels.empty()) pixels.assign(want, 0);
  TextureHandle h;
  if (!free_.empty()) {
    h = free_.back();
    free_.pop_back();
  } else {
    h = static_cast<TextureHandle>(textures_.size());
    textures_.emplace_back();
  }
  TextureData& t = textures_[h];
  // The version carries on from the slot's last tenant: one destroyed at version 3 comes back as
  // 4, so a copy still held under the same handle doesn't pass for current.
  const uint32_t version = t.version + 1;
  t = TextureData{width, height, format, true, true, std::move(pixels), version, true};
  ++live_;
  return h;
}

bool TextureStore::Update(TextureHandle handle, std::vector<uint8_t> pixels) {
  TextureData* t = GetMutable(handle);
  // Only the byte count is compared, since width, height and format stay as Create set them. On
  // failure the old pixels remain.
  if (!t || pixels.size() != t->pixels.size()) {
    if (log_) log_->Error("Can't update texture " + std::to_string(handle) + ": no such texture or wrong size");
    return false;
  }
  t->pixels = std::move(pixels);
  ++t->version;
  return true;
}

void TextureStore::Destroy(TextureHandle handle) {
  TextureData* t = GetMutable(handle);
  if (!t) return;
  t->alive = false;
  t->pixels.clear();
  t->pixels.shrink_to_fit();
  free_.push_back(handle);
  destroyed_.push_back(handle);
  --live_;
  // Names for this handle go too, or Named would hand out a dead slot or its next tenant. The next
  // request paints the picture again.
  std::erase_if(named_, [handle](auto& e) { return e.second == handle; });
}

const TextureData* TextureStore::Get(TextureHandle handle) const {
  // The pointer given out below holds only until Create grows textures_, which may move the slots.
  if (handle == 0 || handle >= textures_.size() || !textures_[handle].alive) return nullptr;
  return &textures_[handle];
}

TextureData* TextureStore::GetMutable(TextureHandle handle) {
  return const_cast<TextureData*>(static_cast<const TextureStore*>(this)->Get(handle));
}

TextureHandle TextureStore::Named(const std::string& name) {
  if (name.empty() || name == "white") return 0;
  if (auto it = named_.find(name); it != named_.end()) return it->second;
  std::vector<uint8_t> rgba;
  const int size = 64;
  if (!MakeProceduralTexture(name, size, rgba)) {
    if (log_ && warned_.insert(name).second) log_->Warning("No built-in texture \"" + name + "\"; drawing white");
    // Remembering 0 ends the next request for this name at the lookup above, without another
    // attempt to paint it.
    named_[name] = 0;
    return 0;
  }
  TextureHandle h = Create(size, size, TextureFormat::RGBA8, std::move(rgba));
  named_[name] = h;
  return h;
}

std::vector<TextureHandle> TextureStore::TakeDestroyed() { return std::exchange(destroyed_, {}); }

// ---- built-in pictures ---------------------------------------------------------------
// Each is a function of the pixel centre in [-1, 1]^2 giving a grey level and an alpha.

namespace {

struct Texel {
  float grey = 1, alpha = 1;
};

float Smooth(float edge0, float edge1, float x) {
  // The edges must differ, as their distance is the divisor. Halfway between them t is 0.5 and so
  // is the result.
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float StarDistance(float x, float y) {
  // Signed radial distance to a five-pointed star's edge, a point straight up.
  float a = std::atan2(x, y);
  float r = std::sqrt(x * x + y * y);
  float sector = 6.2831853f / 5;
  // The 100 extra sectors keep the angle positive for fmod, as atan2 goes down to -pi. Straight
  // up, k is at an end of its range and the edge at 0.95; 36 degrees on, k is 0.5 and the edge
  // 0.42.
  float k = std::fmod(a + 100 * sector, sector) / sector;          // 0..1 within a point
  float edge = 0.42f + (0.95f - 0.42f) * std::fabs(k - 0.5f) * 2;  // outer at the points
  return r - edge;
}

bool Shade(const std::string& name, float x, float y, int px, int py, int size, Texel& out) {
  const float r = std::sqrt(x * x + y * y);
  // The width of one texel in these units, 2 / 64 = 0.031 at size 64, so the soft edges span a
  // texel or two at other sizes as well.
  const float aa = 2.0f / size;
  if (name == "circle") {
    out.alpha = 1 - Smooth(1 - aa * 1.5f, 1, r);
  } else if (name == "softCircle") {
    float t = std::clamp(1 - r, 0.0f, 1.0f);
    out.alpha = t * t * (3 - 2 * t);
  } else if (name == "ring") {
    out.alpha = (1 - Smooth(1 - aa * 1.5f, 1, r)) * Smooth(0.62f, 0.62f + aa * 1.5f, r);
  } else if (name == "roundedSquare") {
    float qx = std::max(std::fabs(x) - 0.7f, 0.0f), qy = std::max(std::fabs(y) - 0.7f, 0.0f);
    float d = std::sqrt(qx * qx + qy * qy) - 0.28f;
    out.alpha = 1 - Smooth(-aa, aa, d);
  } else if (name == "checker") {
    out.grey = (((px * 8 / size) + (py * 8 / size)) % 2) ? 0.82f : 1.0f;
  } else if (name == "stripes") {
    out.grey = ((px * 8 / size) % 2) ? 0.85f : 1.0f;
  } else if (name == "grid") {
    int gx = px % (size / 4), gy = py % (size / 4);
    out.grey = (gx < 2 || gy < 2) ? 0.8f : 1.0f;
  } else if (name == "noise") {
    out.grey = 0.85f + 0.15f * Hash(px / 4, py / 4);
  } else if (name == "star") {
    // Rows run downwards, so y is flipped to make the star point up.
    out.alpha = 1 - Smooth(-aa, aa, StarDistance(x, -y));
  } else if (name == "arrow") {
    // Pointing up: a triangle head over a shaft.
    bool head = y < 0.1f && y > -0.95f && std::fabs(x) < (y + 0.95f) * 0.9f;
    bool shaft = y >= 0.1f && y < 0.95f && std::fabs(x) < 0.3f;
    out.alpha = (head || shaft) ? 1.0f : 0.0f;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool MakeProceduralTexture(const std::string& name, int size, std::vector<uint8_t>& rgba) {
  rgba.assign(static_cast<size_t>(size) * size * 4, 255);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float x = (px + 0.5f) / size * 2 - 1, y = (py + 0.5f) / size * 2 - 1;
      Texel t;
      // An unknown name fails at the first texel, with rgba already sized and filled with 255.
      if (!Shade(name, x, y, px, py, size, t)) return false;
      uint8_t* p = &rgba[(static_cast<size_t>(py) * size + px) * 4];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(std::clamp(t.grey, 0.0f, 1.0f) * 255));
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(t.alpha, 0.0f, 1.0f) * 255));
    }
  return true;
}

}  // namespace eng
