// Textures as plain pixel buffers, GL-free.
//
//   TextureHandle atlas = textures.Create(512, 512, TextureFormat::R8, pixels);
//   textures.Update(atlas, newPixels);      // same size and format
//   TextureHandle dot = textures.Named("softCircle");   // built-in procedural texture
//
// The GL backend uploads a texture the first time it is drawn and again whenever its
// version changes. An R8 texture reads as white with the red channel as alpha (font
// atlases, masks). Handle 0 is "no texture" and draws as plain white.
//
// Built-in names: "white", "circle", "softCircle", "ring", "roundedSquare", "checker",
// "stripes", "grid", "noise", "star", "arrow". Unknown names log a warning once and give
// white.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Log;

using TextureHandle = uint32_t;

enum class TextureFormat : uint8_t { RGBA8, R8 };

struct TextureData {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  bool filter = true;  // linear filtering; false for crisp pixel art
  bool repeat = true;  // wrap (tiling) instead of clamping at the edges
  std::vector<uint8_t> pixels;
  uint32_t version = 0;  // bumped by every change
  bool alive = false;
};

class TextureStore {
 public:
  explicit TextureStore(Log* log = nullptr) : log_(log) {}

  // pixels holds width * height * (4 or 1) bytes, rows from the top; empty makes a
  // black (transparent) texture. Bad sizes log an error and give 0.
  TextureHandle Create(int width, int height, TextureFormat format, std::vector<uint8_t> pixels = {});
  bool Update(TextureHandle handle, std::vector<uint8_t> pixels);
  void Destroy(TextureHandle handle);
  const TextureData* Get(TextureHandle handle) const;
  TextureData* GetMutable(TextureHandle handle);
  // A built-in procedural texture, made once on first use.
  TextureHandle Named(const std::string& name);
  size_t count() const { return live_; }
  // Slots of destroyed textures, for the backend to free.
  std::vector<TextureHandle> TakeDestroyed();

 private:
  std::vector<TextureData> textures_{1};  // slot 0 is "none"
  std::vector<TextureHandle> free_;
  std::vector<TextureHandle> destroyed_;
  std::unordered_map<std::string, TextureHandle> named_;
  std::unordered_set<std::string> warned_;
  size_t live_ = 0;
  Log* log_;
};

// Pixels of a built-in texture (RGBA8, size x size); false for unknown names.
bool MakeProceduralTexture(const std::string& name, int size, std::vector<uint8_t>& rgba);

}  // namespace eng
