/*
 * Turns the bytes of a baked font atlas into faces and pixels. Parse takes one Reader through the
 * data in file order: header, then each face with its glyphs and kerning pairs, then one byte per
 * pixel. ReadFace starts where the previous part ended, so every field must be read even if
 * unused. Files and the built-in data share this path, and a failure gives null, with the reason
 * in error if one was passed.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/FileBytes.h"

namespace eng {
namespace {

// A bounds-checked cursor. A read past the end returns zero or an empty span, leaves the position
// alone and clears ok for good, so callers can read several fields and test once.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : data_(data) {}
  bool ok() const { return ok_; }
  template <class T>
  T Read() {
    T v{};
    if (pos_ + sizeof(T) > data_.size()) {
      ok_ = false;
      return v;
    }
    std::memcpy(&v, data_.data() + pos_, sizeof(T));  // the files are little endian, like our targets
    pos_ += sizeof(T);
    return v;
  }
  std::span<const uint8_t> Bytes(size_t n) {
    if (pos_ + n > data_.size()) {
      ok_ = false;
      return {};
    }
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Undoes the baker's prediction, row by row from the top-left corner.
void UnpredictPixels(std::vector<uint8_t>& pixels, int width, int height) {
  // Works in place, so the order matters: the left, upper and upper-left neighbours must already
  // hold restored values.
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &pixels[static_cast<size_t>(y) * width];
    const uint8_t* above = y > 0 ? row - width : nullptr;
    for (int x = 0; x < width; ++x) {
      const int left = x > 0 ? row[x - 1] : 0;
      const int up = above ? above[x] : 0;
      const int upLeft = above && x > 0 ? above[x - 1] : 0;
      const int predicted = std::clamp(left + up - upLeft, 0, 255);
      // The sum wraps modulo 256. With left 200, up 100 and upLeft 30 the prediction is 270,
      // clamped to 255; a stored 251 then gives 506, kept as 250.
      row[x] = static_cast<uint8_t>(row[x] + predicted);
    }
  }
}

// The first codepoint fills the high half, so the pairs (a, b) and (b, a) get different keys.
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

bool ReadFace(Reader& r, FontFace& face, int width, int height) {
  face.ascent = r.Read<float>();
  face.descent = r.Read<float>();
  face.lineGap = r.Read<float>();
  uint32_t glyphs = r.Read<uint32_t>();
  // Testing ok here stops a damaged count from looping on after the data has run out.
  for (uint32_t i = 0; i < glyphs && r.ok(); ++i) {
    FontGlyph g;
    g.codepoint = r.Read<uint32_t>();
    g.x = r.Read<uint16_t>();
    g.y = r.Read<uint16_t>();
    g.w = r.Read<uint16_t>();
    g.h = r.Read<uint16_t>();
    g.xOffset = r.Read<float>();
    g.yOffset = r.Read<float>();
    g.advance = r.Read<float>();
    // A glyph may touch the atlas edge but not cross it: at width 512, x 500 with w 12 passes and
    // w 13 fails.
    if (g.x + g.w > width || g.y + g.h > height) return false;
    face.glyphs[g.codepoint] = g;
  }
  uint32_t kerns = r.Read<uint32_t>();
  for (uint32_t i = 0; i < kerns && r.ok(); ++i) {
    uint32_t a = r.Read<uint32_t>(), b = r.Read<uint32_t>();
    face.kerning[PairKey(a, b)] = r.Read<float>();
  }
  return r.ok();
}

}  // namespace

const FontGlyph* FontFace::Find(uint32_t codepoint) const {
  auto it = glyphs.find(codepoint);
  return it == glyphs.end() ? nullptr : &it->second;
}

float FontFace::Kerning(uint32_t first, uint32_t second) const {
  auto it = kerning.find(PairKey(first, second));
  return it == kerning.end() ? 0.0f : it->second;
}

std::shared_ptr<FontAtlas> FontAtlas::Parse(std::span<const uint8_t> data, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  Reader r(data);
  auto magic = r.Bytes(8);
  if (!r.ok() || std::memcmp(magic.data(), "TIFONT0", 7) != 0 || (magic[7] != '1' && magic[7] != '2'))
    return fail("not a font atlas (bad header)");
  const bool predicted = magic[7] == '2';
  auto atlas = std::make_shared<FontAtlas>();
  uint32_t w = r.Read<uint32_t>(), h = r.Read<uint32_t>();
  if (!r.ok() || w == 0 || h == 0 || w > 8192 || h > 8192) return fail("bad atlas size");
  atlas->width_ = static_cast<int>(w);
  atlas->height_ = static_cast<int>(h);
  atlas->bakeSize_ = r.Read<float>();
  atlas->spread_ = r.Read<float>();
  uint32_t faces = r.Read<uint32_t>();
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!r.ok() || faces == 0 || faces > 8 || !(atlas->bakeSize_ > 0) || !(atlas->spread_ > 0))
    return fail("bad atlas header");
  atlas->faces_.resize(faces);
  for (FontFace& f : atlas->faces_)
    if (!ReadFace(r, f, atlas->width_, atlas->height_)) return fail("truncated or damaged glyph table");
  auto pixels = r.Bytes(static_cast<size_t>(w) * h);
  if (!r.ok()) return fail("truncated atlas pixels");
  atlas->pixels_.assign(pixels.begin(), pixels.end());
  // Needs the whole image in place, since each pixel builds on earlier ones.
  if (predicted) UnpredictPixels(atlas->pixels_, atlas->width_, atlas->height_);
  return atlas;
}

std::shared_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string* error) {
  std::string text;
  if (!ReadFileBytes(file, text)) {
    if (error) *error = "can't open " + file.string();
    return nullptr;
  }
  auto atlas = Parse({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
  // Parse sets a reason on each of its failures, so there is text to put the file name before.
  if (!atlas && error) *error = file.string() + ": " + *error;
  return atlas;
}

std::shared_ptr<FontAtlas> FontAtlas::BuiltIn() {
  std::string error;
  auto atlas = Parse(BuiltInFontData(), &error);
  return atlas;
}

}  // namespace eng
