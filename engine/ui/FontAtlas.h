// A distance-field font atlas baked at build time (tools/font-baker) from DejaVu Sans, with
// Noto Sans CJK for Japanese, Korean and Chinese: one 8-bit texture shared by every screen
// and world label, with the glyph metrics of two faces, regular and bold. The glyphs are
// all drawn up front, so labels whose numbers change every frame never touch the texture.
//
// File layout (little endian), "TIFONT03": the glyphs' outlines, drawn as distance fields
// when the atlas loads (engine/ui/GlyphField.h), with the glyphs packed into rows here:
//   "TIFONT03", u32 width, f32 bakeSize, f32 spread, u32 faceCount,
//   per face: f32 ascent, f32 descent, f32 lineGap, u32 glyphCount, then one column per
//             field: codepoint steps (varint), u8 w, u8 h, xOffset, yOffset (varints),
//             f32 advance, outline steps (varint; the outline is 1 + its index, 0 none),
//             f32 weight (bake pixels the outline is thickened by),
//             u32 kernCount, kernCount x {u32 first, u32 second, f32 amount},
//   u32 outlineCount, outlineCount x {f32 scale (bake pixels per unit), u32 vertexCount},
//   u32 n, n vertex kinds (1 move, 2 line, 3 quad, 4 cubic),
//   u32 n, n bytes of the points' x, then u32 n, n bytes of their y (up), in units, as
//             varint steps from the point before within the outline: a quad's control
//             point before its end, a cubic's two.
//   Varints are zigzag, 7 bits a byte, low first.
// Older files store the field itself: "TIFONT02"/"TIFONT01", u32 width, u32 height, f32
// bakeSize, f32 spread, u32 faceCount, per face: f32 ascent, descent, lineGap, u32
// glyphCount x {u32 codepoint, u16 x, y, w, h, f32 xOffset, yOffset, advance}, u32
// kernCount x {u32, u32, f32}, then width x height bytes of distance (128 is the edge,
// inside is brighter); "TIFONT02" stores each as its difference (mod 256) from the
// prediction left + above - above-left, clamped to 0..255 (0 beyond the edges).
// Metrics are in bake pixels; glyph offsets go from the pen on the baseline to the
// bitmap's top-left corner, y down.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct FontGlyph {
  uint32_t codepoint = 0;
  uint16_t x = 0, y = 0, w = 0, h = 0;
  float xOffset = 0, yOffset = 0, advance = 0;
};

struct FontFace {
  float ascent = 0, descent = 0, lineGap = 0;
  std::unordered_map<uint32_t, FontGlyph> glyphs;
  std::unordered_map<uint64_t, float> kerning;

  const FontGlyph* Find(uint32_t codepoint) const;
  float Kerning(uint32_t first, uint32_t second) const;
  float lineHeight() const { return ascent - descent + lineGap; }
};

class FontAtlas {
 public:
  // nullptr and a reason in *error when the data is not a font atlas.
  static std::shared_ptr<FontAtlas> Parse(std::span<const uint8_t> data, std::string* error);
  static std::shared_ptr<FontAtlas> Load(const std::filesystem::path& file, std::string* error);
  // The atlas baked into the program.
  static std::shared_ptr<const FontAtlas> BuiltIn();

  int width() const { return width_; }
  int height() const { return height_; }
  float bakeSize() const { return bakeSize_; }
  float spread() const { return spread_; }  // distance range, texels on each side of the edge
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Face 0 is regular, face 1 bold (regular when the atlas has only one).
  const FontFace& face(bool bold) const { return faces_[bold && faces_.size() > 1 ? 1 : 0]; }

 private:
  int width_ = 0, height_ = 0;
  float bakeSize_ = 0, spread_ = 0;
  std::vector<FontFace> faces_;
  std::vector<uint8_t> pixels_;
};

// The bytes of the built-in atlas (generated at build time).
std::span<const uint8_t> BuiltInFontData();

}  // namespace eng
