/*
 * Turns the bytes of a font atlas into glyph metrics, kerning and one 8-bit distance-field
 * texture. Parse reads the header, then takes one of two paths. Versions 1 and 2 carry finished
 * pixels, which version 2 stores as differences to undo. Version 3 carries outlines: the faces are
 * read first, then the outlines, then Pack gives each glyph its place and the atlas its height,
 * and only then can DrawGlyphs fill the pixels. All reads go through Reader, whose failure flag
 * stays set, so callers may read a batch of values and check ok() once.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/FileBytes.h"
#include "engine/ui/GlyphField.h"

namespace eng {
namespace {

// A cursor over bytes it does not own, so the data must outlive it. A read past the end gives zero
// or an empty span and clears ok_, which is never set again; a loop driven by a count from the
// file must test ok() or bound the count first.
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
    // memcpy, since pos_ may not be aligned for T.
    std::memcpy(&v, data_.data() + pos_, sizeof(T));  // the files are little endian, like our targets
    pos_ += sizeof(T);
    return v;
  }
  // Zigzag, 7 bits a byte, low first (tools/font-baker's PutVarint).
  int Varint() {
    uint32_t z = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t b = Read<uint8_t>();
      z |= static_cast<uint32_t>(b & 0x7F) << shift;
      // The lowest bit of z holds the sign: z = 4 gives 2, and z = 3 gives 1 ^ -1 = -2. The bytes
      // AC 02 (hex) make z = 44 + (2 << 7) = 300, so 150. The ok_ test ends the loop when the data
      // runs out.
      if (!(b & 0x80) || !ok_) return static_cast<int>(z >> 1) ^ -static_cast<int>(z & 1);
    }
    // Five bytes cover 32 bits, so a fifth byte that still asks for another means damaged data.
    ok_ = false;
    return 0;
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
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &pixels[static_cast<size_t>(y) * width];
    const uint8_t* above = y > 0 ? row - width : nullptr;
    for (int x = 0; x < width; ++x) {
      // The neighbours must already be decoded, hence the fixed order of rows and columns. With
      // left 100, up 120 and upLeft 90 the prediction is 130; a stored 250 gives 380, which the
      // cast wraps to 124.
      const int left = x > 0 ? row[x - 1] : 0;
      const int up = above ? above[x] : 0;
      const int upLeft = above && x > 0 ? above[x - 1] : 0;
      const int predicted = std::clamp(left + up - upLeft, 0, 255);
      row[x] = static_cast<uint8_t>(row[x] + predicted);
    }
  }
}

// The first codepoint fills the high half, so the pair (a, b) and the pair (b, a) have separate
// entries. ReadKerning and FontFace::Kerning must build the key the same way.
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

void ReadKerning(Reader& r, FontFace& face) {
  uint32_t kerns = r.Read<uint32_t>();
  // The r.ok() test keeps a damaged count from looping on long after the data has ended.
  for (uint32_t i = 0; i < kerns && r.ok(); ++i) {
    uint32_t a = r.Read<uint32_t>(), b = r.Read<uint32_t>();
    face.kerning[PairKey(a, b)] = r.Read<float>();
  }
}

bool ReadFace(Reader& r, FontFace& face, int width, int height) {
  face.ascent = r.Read<float>();
  face.descent = r.Read<float>();
  face.lineGap = r.Read<float>();
  uint32_t glyphs = r.Read<uint32_t>();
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
    // The 16-bit values are added as int, so the sums can't wrap. A box that reaches outside the
    // atlas fails the whole face.
    if (g.x + g.w > width || g.y + g.h > height) return false;
    face.glyphs[g.codepoint] = g;
  }
  ReadKerning(r, face);
  return r.ok();
}

// A glyph of an outline atlas: its field is drawn from outline (1 + index, 0 for none),
// thickened by weight, once the glyphs are packed.
struct OutlinedGlyph {
  // Points into a face's glyph map, so Pack's placement lands in the atlas itself.
  FontGlyph* glyph;
  uint32_t outline;
  float weight;
};

// The columns tools/font-baker's PutFace writes.
bool ReadOutlinedFace(Reader& r, FontFace& face, std::vector<OutlinedGlyph>& drawn) {
  face.ascent = r.Read<float>();
  face.descent = r.Read<float>();
  face.lineGap = r.Read<float>();
  const uint32_t count = r.Read<uint32_t>();
  // Bounds count before it sizes the three vectors below.
  if (!r.ok() || count > 65536) return false;
  std::vector<FontGlyph> g(count);
  std::vector<uint32_t> outlines(count);
  std::vector<float> weights(count);
  uint32_t codepoint = 0, outline = 0;
  // Codepoints are stored as steps from the one before: steps 32, 1, 1 give 32, 33, 34. Each loop
  // reads one full column, so the order of these loops is the file format.
  for (FontGlyph& x : g) x.codepoint = codepoint += static_cast<uint32_t>(r.Varint());
  for (FontGlyph& x : g) x.w = r.Read<uint8_t>();
  for (FontGlyph& x : g) x.h = r.Read<uint8_t>();
  for (FontGlyph& x : g) x.xOffset = static_cast<float>(r.Varint());
  for (FontGlyph& x : g) x.yOffset = static_cast<float>(r.Varint());
  for (FontGlyph& x : g) x.advance = r.Read<float>();
  // Also a running sum, and a step may be negative, so glyphs can go back to an earlier outline.
  for (uint32_t& o : outlines) o = outline += static_cast<uint32_t>(r.Varint());
  for (float& w : weights) w = r.Read<float>();
  ReadKerning(r, face);
  if (!r.ok()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // The reference stays good while the map grows, because unordered_map does not move its
    // elements when it rehashes.
    FontGlyph& stored = face.glyphs[g[i].codepoint] = g[i];
    // Glyphs with an empty box, such as a space, keep their advance but are neither packed nor
    // drawn.
    if (stored.w > 0 && stored.h > 0) drawn.push_back({&stored, outlines[i], weights[i]});
  }
  return true;
}

// Shelf packing, tallest first (ties in file order); returns the atlas height.
int Pack(std::vector<OutlinedGlyph>& glyphs, int width) {
  constexpr int kGap = 1;
  // The first glyph on a shelf is its tallest, so less height is wasted beside it. The stable sort
  // gives the same layout for the same file on every platform.
  std::stable_sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.glyph->h > b.glyph->h; });
  int x = kGap, y = kGap, shelf = 0;
  for (OutlinedGlyph& d : glyphs) {
    FontGlyph& g = *d.glyph;
    // Starts a new shelf when the glyph and its gap don't fit. Parse has already refused glyphs
    // wider than width - 2, so a glyph always fits on an empty shelf.
    if (x + g.w + kGap > width) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    g.x = static_cast<uint16_t>(x);
    g.y = static_cast<uint16_t>(y);
    x += g.w + kGap;
    shelf = std::max(shelf, static_cast<int>(g.h));
  }
  // Rounds up to a multiple of 4: with y = 1, a shelf of 31 and the gap the sum is 33, which
  // becomes 36.
  return (y + shelf + kGap + 3) / 4 * 4;
}

// Outlines in units, x right and y up from the glyph's origin, each with its scale to
// bake pixels; vertex kinds, x steps and y steps come in three streams (font-baker's
// PutOutlines).
struct StoredOutline {
  float scale = 1;
  size_t first = 0, count = 0;  // into the vertex list
};

struct StoredVertex {
  OutlineStep step;
  int x, y, cx, cy, cx1, cy1;
};

bool ReadOutlines(Reader& r, std::vector<StoredOutline>& outlines, std::vector<StoredVertex>& vertices) {
  const uint32_t count = r.Read<uint32_t>();
  if (!r.ok() || count > 65536) return false;
  outlines.resize(count);
  size_t total = 0;
  for (StoredOutline& o : outlines) {
    o.scale = r.Read<float>();
    o.first = total;
    o.count = r.Read<uint32_t>();
    total += o.count;
    // Checked at each outline, so total stays within bounds before it sizes the vertex list.
    if (!r.ok() || total > (1u << 24)) return false;
  }
  auto kinds = r.Bytes(r.Read<uint32_t>());
  // There must be exactly one kind byte per vertex, which lets the loop below index kinds by
  // vertex.
  if (!r.ok() || kinds.size() != total) return false;
  // x and y steps get readers of their own because they advance side by side through separate
  // streams.
  Reader xs(r.Bytes(r.Read<uint32_t>()));
  Reader ys(r.Bytes(r.Read<uint32_t>()));
  if (!r.ok()) return false;
  vertices.resize(total);
  for (const StoredOutline& o : outlines) {
    // The running position restarts at the origin for each outline, so outlines decode
    // independently of each other.
    int px = 0, py = 0;
    auto point = [&](int& x, int& y) {
      x = px += xs.Varint();
      y = py += ys.Varint();
    };
    for (size_t i = o.first; i < o.first + o.count; ++i) {
      StoredVertex& v = vertices[i];
      // Checked before the cast, so v.step is always one of the four kinds.
      if (kinds[i] < 1 || kinds[i] > 4) return false;
      v.step = static_cast<OutlineStep>(kinds[i]);
      // Control points come before the end point, and each step starts from the point just read:
      // from x = 10, steps 5 and 3 put a quad's control at 15 and its end at 18.
      if (v.step == OutlineStep::Quad || v.step == OutlineStep::Cubic) point(v.cx, v.cy);
      if (v.step == OutlineStep::Cubic) point(v.cx1, v.cy1);
      point(v.x, v.y);
    }
  }
  return xs.ok() && ys.ok();
}

// Each glyph's field in its place, from its outline moved into its box (y down). Glyphs
// of one outline and box (a letter both faces take from the fallback font) share a drawing.
void DrawGlyphs(std::vector<OutlinedGlyph> glyphs, const std::vector<StoredOutline>& outlines,
                const std::vector<StoredVertex>& vertices, float spread, std::vector<uint8_t>& pixels, int width) {
  auto sameDrawing = [](const OutlinedGlyph& a, const OutlinedGlyph& b) {
    return a.outline == b.outline && a.glyph->w == b.glyph->w && a.glyph->h == b.glyph->h &&
           a.glyph->xOffset == b.glyph->xOffset && a.glyph->yOffset == b.glyph->yOffset;
  };
  // Brings glyphs of one outline together so the loop below finds equal drawings as runs. Works on
  // a copy of the list; the glyphs it points to are shared.
  std::sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.outline < b.outline; });
  std::vector<OutlinePoint> points;
  std::vector<FieldTarget> targets;
  for (size_t first = 0, end; first < glyphs.size(); first = end) {
    const FontGlyph& g = *glyphs[first].glyph;
    targets.clear();
    // The first glyph matches itself, so end moves past first and the outer loop advances. Weight
    // is left out of the match: each target carries its own.
    for (end = first; end < glyphs.size() && sameDrawing(glyphs[first], glyphs[end]); ++end) {
      const FontGlyph& at = *glyphs[end].glyph;
      targets.push_back({&pixels[static_cast<size_t>(at.y) * width + at.x], glyphs[end].weight});
    }
    // Outline numbers start at 1; Parse has refused 0 and numbers past the end.
    const StoredOutline& o = outlines[glyphs[first].outline - 1];
    auto x = [&](int u) { return u * o.scale - g.xOffset; };
    // Flips y and moves the origin to the box's top-left corner. With scale 0.5 and yOffset -40, a
    // point 80 units up lands at -40 + 40 = 0, the top edge, and the baseline lands at 40.
    auto y = [&](int u) { return -u * o.scale - g.yOffset; };
    points.clear();
    for (size_t i = o.first; i < o.first + o.count; ++i) {
      const StoredVertex& v = vertices[i];
      points.push_back({v.step, x(v.x), y(v.y), x(v.cx), y(v.cy), x(v.cx1), y(v.cy1)});
    }
    DrawGlyphField(points, spread, targets, width, g.w, g.h);
  }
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
  // Returns nullptr, so each check can report its reason and leave in one statement.
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  Reader r(data);
  auto magic = r.Bytes(8);
  if (!r.ok() || std::memcmp(magic.data(), "TIFONT0", 7) != 0 || magic[7] < '1' || magic[7] > '3')
    return fail("not a font atlas (bad header)");
  const int version = magic[7] - '0';
  auto atlas = std::make_shared<FontAtlas>();
  // Outline atlases pack their glyphs here and so know their height only then.
  uint32_t w = r.Read<uint32_t>(), h = version < 3 ? r.Read<uint32_t>() : 1;
  // In version 3 h is 1 here just to pass this test; Pack supplies the real height.
  if (!r.ok() || w == 0 || h == 0 || w > 8192 || h > 8192) return fail("bad atlas size");
  atlas->width_ = static_cast<int>(w);
  atlas->height_ = static_cast<int>(h);
  atlas->bakeSize_ = r.Read<float>();
  atlas->spread_ = r.Read<float>();
  uint32_t faces = r.Read<uint32_t>();
  // Written as !(x > 0) so that a NaN is refused too, which x <= 0 would let through.
  if (!r.ok() || faces == 0 || faces > 8 || !(atlas->bakeSize_ > 0) || !(atlas->spread_ > 0))
    return fail("bad atlas header");
  // Sized once, before glyphs are read: OutlinedGlyph keeps pointers into these faces.
  atlas->faces_.resize(faces);
  if (version == 3) {
    std::vector<OutlinedGlyph> drawn;
    for (FontFace& f : atlas->faces_)
      if (!ReadOutlinedFace(r, f, drawn)) return fail("truncated or damaged glyph table");
    std::vector<StoredOutline> outlines;
    std::vector<StoredVertex> vertices;
    if (!ReadOutlines(r, outlines, vertices)) return fail("truncated or damaged glyph outlines");
    // Waits until both tables are read. The 2 is Pack's gap of one texel on either side of a
    // glyph.
    for (const OutlinedGlyph& d : drawn)
      if (d.outline == 0 || d.outline > outlines.size() || d.glyph->w + 2 > atlas->width_)
        return fail("damaged glyph table");
    atlas->height_ = Pack(drawn, atlas->width_);
    // Allocated after Pack, since DrawGlyphs takes addresses into this buffer and it must not be
    // resized while they are in use.
    atlas->pixels_.assign(static_cast<size_t>(atlas->width_) * atlas->height_, 0);
    DrawGlyphs(drawn, outlines, vertices, atlas->spread_, atlas->pixels_, atlas->width_);
    return atlas;
  }
  for (FontFace& f : atlas->faces_)
    if (!ReadFace(r, f, atlas->width_, atlas->height_)) return fail("truncated or damaged glyph table");
  auto pixels = r.Bytes(static_cast<size_t>(w) * h);
  if (!r.ok()) return fail("truncated atlas pixels");
  atlas->pixels_.assign(pixels.begin(), pixels.end());
  if (version == 2) UnpredictPixels(atlas->pixels_, atlas->width_, atlas->height_);
  return atlas;
}

std::shared_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string* error) {
  std::string text;
  if (!ReadFileBytes(file, text)) {
    if (error) *error = "can't open " + file.string();
    return nullptr;
  }
  // Parse copies what it keeps into the atlas, so text may go away on return.
  auto atlas = Parse({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
  if (!atlas && error) *error = file.string() + ": " + *error;
  return atlas;
}

// The static is set up by the first call, even when several threads arrive together. No reason is
// collected here: if Parse failed, each call would return the same null pointer.
std::shared_ptr<const FontAtlas> FontAtlas::BuiltIn() {
  // Drawn once per program (a tenth of a second): every engine in it shares the glyphs.
  static const std::shared_ptr<const FontAtlas> atlas = Parse(BuiltInFontData(), nullptr);
  return atlas;
}

}  // namespace eng
