// Bakes the interface's font atlas from TrueType files (regular, then bold) for the
// characters the game shows: each glyph's metrics, its place in the atlas and its outline,
// from which the program draws the distance field when it loads the atlas (outlines are a
// tenth of the field's bytes). Writes the atlas file (layout in engine/ui/FontAtlas.h) and
// optionally a C++ source that embeds it.
//
//   font-baker --out ui.font [--cpp BuiltInFont.cpp] [--texts assets/text ...]
//              [--fallback NotoSansCJK-Regular.ttc] Regular.ttf Bold.ttf
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kBakeSize = 40;    // pixel height (ascent - descent) the glyphs are drawn at
constexpr int kSpread = 6;         // distance range, texels each side of the edge
constexpr int kAtlasWidth = 1024;  // the program packs the glyphs into rows this wide
// The fallback font's letters (Japanese, Korean, Chinese) are stored on a grid of this
// many font units (0.15 bake pixel), and the bold face draws the regular ones thickened by
// kFallbackBolden bake pixels each side: one outline per letter for both faces.
constexpr int kFallbackGrid = 6;
constexpr float kFallbackBolden = 0.6f;

// Every character of the string tables (*.json in --texts), so each language's letters
// are in the atlas and no others.
std::vector<uint32_t> g_tableCharacters;

void AddUtf8(const std::string& text, std::vector<uint32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const int n = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : 4;
    uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < n && i + k < text.size(); ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (c >= 0xA0) out.push_back(c);
    i += n;
  }
}

bool ReadTables(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    AddUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), g_tableCharacters);
  }
  if (ec) std::fprintf(stderr, "font-baker: can't read %s\n", dir.c_str());
  return !ec;
}

std::vector<uint32_t> Characters() {
  std::vector<uint32_t> cs;
  for (uint32_t c = 32; c < 127; ++c) cs.push_back(c);
  cs.insert(cs.end(), g_tableCharacters.begin(), g_tableCharacters.end());
  // Symbols the interface uses beyond ASCII.
  for (uint32_t c : {0x00D7u /* × */, 0x00B0u /* ° */, 0x2022u /* • */, 0x2026u /* … */, 0x2190u, 0x2191u, 0x2192u,
                     0x2193u /* arrows */, 0x2605u /* ★ */, 0x2713u /* ✓ */, 0x00A9u /* © */, 0x20ACu /* € */})
    cs.push_back(c);
  std::sort(cs.begin(), cs.end());
  cs.erase(std::unique(cs.begin(), cs.end()), cs.end());
  return cs;
}

struct BakedGlyph {
  uint32_t codepoint = 0;
  int w = 0, h = 0;
  float xOffset = 0, yOffset = 0, advance = 0;
  uint32_t outline = 0;  // 1 + index into the outlines, 0 for a blank glyph
  float weight = 0;      // bake pixels the outline is thickened by
};

struct Kern {
  uint32_t first, second;
  float amount;
};

struct Face {
  float ascent = 0, descent = 0, lineGap = 0;
  std::vector<BakedGlyph> glyphs;
  std::vector<Kern> kerns;
};

// A glyph's contours in whole units: x right, y up, from the glyph's origin.
struct Outline {
  float scale = 1;  // bake pixels per unit
  std::vector<stbtt_vertex> vertices;
};

struct Font {
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
  float scale = 0;                  // bake pixels per font unit
  int grid = 1;                     // font units per stored unit
  std::vector<uint32_t> outlineOf;  // per character, the outline it shares (0: none yet)
};

bool ReadFile(const char* path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

bool OpenFont(const char* path, int grid, Font& font) {
  if (!ReadFile(path, font.ttf)) {
    std::fprintf(stderr, "font-baker: can't read %s\n", path);
    return false;
  }
  if (!stbtt_InitFont(&font.info, font.ttf.data(), stbtt_GetFontOffsetForIndex(font.ttf.data(), 0))) {
    std::fprintf(stderr, "font-baker: %s is not a TrueType font\n", path);
    return false;
  }
  font.scale = stbtt_ScaleForPixelHeight(&font.info, kBakeSize);
  font.grid = grid;
  return true;
}

// CJK ideographs, kana and Hangul: no kerning pairs worth a lookup of every pair.
bool IsWide(uint32_t c) { return c >= 0x2E80; }

// The glyph of c: its box is the outline's pixels at the bake size with a spread around.
// The outline is stored once per font and character, so faces that share a font share it.
void BakeGlyph(Font& font, size_t index, uint32_t c, std::vector<Outline>& outlines, BakedGlyph& g) {
  const int glyph = stbtt_FindGlyphIndex(&font.info, static_cast<int>(c));
  int advance, bearing;
  stbtt_GetGlyphHMetrics(&font.info, glyph, &advance, &bearing);
  g.codepoint = c;
  g.advance = advance * font.scale;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBoxSubpixel(&font.info, glyph, font.scale, font.scale, 0, 0, &x0, &y0, &x1, &y1);
  if (x0 == x1 || y0 == y1) return;  // blank glyphs (space) have no pixels
  g.w = x1 - x0 + 2 * kSpread;
  g.h = y1 - y0 + 2 * kSpread;
  g.xOffset = static_cast<float>(x0 - kSpread);
  g.yOffset = static_cast<float>(y0 - kSpread);
  if (font.outlineOf.size() <= index) font.outlineOf.resize(index + 1);
  if (!font.outlineOf[index]) {
    Outline o;
    o.scale = font.scale * font.grid;
    stbtt_vertex* v = nullptr;
    const int n = stbtt_GetGlyphShape(&font.info, glyph, &v);
    auto snap = [&](stbtt_vertex_type u) {
      return static_cast<stbtt_vertex_type>(std::lround(static_cast<float>(u) / font.grid));
    };
    for (int i = 0; i < n; ++i) {
      stbtt_vertex p = v[i];
      p.x = snap(p.x), p.y = snap(p.y), p.cx = snap(p.cx), p.cy = snap(p.cy), p.cx1 = snap(p.cx1), p.cy1 = snap(p.cy1);
      o.vertices.push_back(p);
    }
    stbtt_FreeShape(&font.info, v);
    outlines.push_back(std::move(o));
    font.outlineOf[index] = static_cast<uint32_t>(outlines.size());
  }
  g.outline = font.outlineOf[index];
}

// The face from the font at path; characters it lacks come from the fallback font
// (Noto CJK beside DejaVu), drawn at the same pixel height and thickened in a bold face.
bool BakeFace(const char* path, Font* fallback, bool bold, std::vector<Outline>& outlines, Face& face) {
  Font font;
  if (!OpenFont(path, 1, font)) return false;
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &lineGap);
  face.ascent = ascent * font.scale;
  face.descent = descent * font.scale;
  face.lineGap = lineGap * font.scale;
  const std::vector<uint32_t> chars = Characters();
  for (size_t i = 0; i < chars.size(); ++i) {
    const uint32_t c = chars[i];
    const bool own = stbtt_FindGlyphIndex(&font.info, static_cast<int>(c)) != 0;
    if (!own && !(fallback && stbtt_FindGlyphIndex(&fallback->info, static_cast<int>(c)) != 0)) {
      std::fprintf(stderr, "font-baker: %s has no glyph U+%04X, skipped\n", path, c);
      continue;
    }
    BakedGlyph g;
    BakeGlyph(own ? font : *fallback, i, c, outlines, g);
    if (!own && bold) g.weight = kFallbackBolden;
    face.glyphs.push_back(g);
  }
  for (uint32_t a : chars)
    for (uint32_t b : chars) {
      if (IsWide(a) || IsWide(b)) continue;
      int k = stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(a), static_cast<int>(b));
      if (k != 0) face.kerns.push_back({a, b, k * font.scale});
    }
  return true;
}

void PutBytes(std::vector<uint8_t>& out, const void* bytes, size_t n) {
  size_t at = out.size();
  out.resize(at + n);
  std::memcpy(out.data() + at, bytes, n);
}

template <class T>
void Put(std::vector<uint8_t>& out, T v) {
  PutBytes(out, &v, sizeof(T));
}

// Small numbers in few bytes: zigzag, then 7 bits a byte, low first.
void PutVarint(std::vector<uint8_t>& out, int v) {
  uint32_t z = (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
  for (; z >= 0x80; z >>= 7) out.push_back(static_cast<uint8_t>(z | 0x80));
  out.push_back(static_cast<uint8_t>(z));
}

// Vertex kinds in one stream, and the points' x and y, each the step from the point
// before, in two more: the steps are small and alike, so the download compresses them well.
void PutOutlines(std::vector<uint8_t>& out, const std::vector<Outline>& outlines) {
  std::vector<uint8_t> kinds, xs, ys;
  Put<uint32_t>(out, static_cast<uint32_t>(outlines.size()));
  for (const Outline& o : outlines) {
    Put<float>(out, o.scale);
    Put<uint32_t>(out, static_cast<uint32_t>(o.vertices.size()));
    int px = 0, py = 0;
    auto point = [&](int x, int y) {
      PutVarint(xs, x - px);
      PutVarint(ys, y - py);
      px = x, py = y;
    };
    for (const stbtt_vertex& v : o.vertices) {
      kinds.push_back(v.type);
      if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) point(v.cx, v.cy);
      if (v.type == STBTT_vcubic) point(v.cx1, v.cy1);
      point(v.x, v.y);
    }
  }
  Put<uint32_t>(out, static_cast<uint32_t>(kinds.size()));
  PutBytes(out, kinds.data(), kinds.size());
  for (const std::vector<uint8_t>* steps : {&xs, &ys}) {
    Put<uint32_t>(out, static_cast<uint32_t>(steps->size()));
    PutBytes(out, steps->data(), steps->size());
  }
}

// Each glyph field in its own column, steps where they count up: alike values side by
// side compress better.
void PutFace(std::vector<uint8_t>& out, const Face& f) {
  Put<float>(out, f.ascent);
  Put<float>(out, f.descent);
  Put<float>(out, f.lineGap);
  Put<uint32_t>(out, static_cast<uint32_t>(f.glyphs.size()));
  uint32_t codepoint = 0, outline = 0;
  for (const BakedGlyph& g : f.glyphs)
    PutVarint(out, static_cast<int>(g.codepoint - std::exchange(codepoint, g.codepoint)));
  for (const BakedGlyph& g : f.glyphs) Put<uint8_t>(out, static_cast<uint8_t>(g.w));
  for (const BakedGlyph& g : f.glyphs) Put<uint8_t>(out, static_cast<uint8_t>(g.h));
  for (const BakedGlyph& g : f.glyphs) PutVarint(out, static_cast<int>(g.xOffset));
  for (const BakedGlyph& g : f.glyphs) PutVarint(out, static_cast<int>(g.yOffset));
  for (const BakedGlyph& g : f.glyphs) Put<float>(out, g.advance);
  for (const BakedGlyph& g : f.glyphs) PutVarint(out, static_cast<int>(g.outline - std::exchange(outline, g.outline)));
  for (const BakedGlyph& g : f.glyphs) Put<float>(out, g.weight);
  Put<uint32_t>(out, static_cast<uint32_t>(f.kerns.size()));
  for (const Kern& k : f.kerns) {
    Put<uint32_t>(out, k.first);
    Put<uint32_t>(out, k.second);
    Put<float>(out, k.amount);
  }
}

std::vector<uint8_t> Serialize(const std::vector<Face>& faces, const std::vector<Outline>& outlines) {
  std::vector<uint8_t> out;
  PutBytes(out, "TIFONT03", 8);
  Put<uint32_t>(out, kAtlasWidth);
  Put<float>(out, kBakeSize);
  Put<float>(out, static_cast<float>(kSpread));
  Put<uint32_t>(out, static_cast<uint32_t>(faces.size()));
  for (const Face& f : faces) PutFace(out, f);
  PutOutlines(out, outlines);
  return out;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream o(path, std::ios::binary);
  o << text;
  return static_cast<bool>(o);
}

std::string EmbedSource(const std::vector<uint8_t>& bytes) {
  std::string s =
      "// Generated by tools/font-baker; do not edit.\n#include \"engine/ui/FontAtlas.h\"\n\nnamespace eng {\n"
      "namespace {\nconst uint8_t kData[] = {\n";
  char buf[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%u,", bytes[i]);
    s += buf;
    if (i % 32 == 31) s += '\n';
  }
  s += "};\n}  // namespace\nstd::span<const uint8_t> BuiltInFontData() { return kData; }\n}  // namespace eng\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, cpp;
  std::vector<std::string> texts;
  std::vector<const char*> fonts;
  const char* fallbackPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--out" || a == "--cpp") && i + 1 < argc) {
      (a == "--out" ? out : cpp) = argv[++i];
    } else if (a == "--texts" && i + 1 < argc) {
      texts.push_back(argv[++i]);
    } else if (a == "--fallback" && i + 1 < argc) {
      fallbackPath = argv[++i];
    } else {
      fonts.push_back(argv[i]);
    }
  }
  if (out.empty() || fonts.empty()) {
    std::fprintf(stderr,
                 "usage: font-baker --out atlas.font [--cpp embed.cpp] [--texts dir] [--fallback cjk.ttc] "
                 "Regular.ttf [Bold.ttf]\n");
    return 2;
  }
  for (const std::string& dir : texts)
    if (!ReadTables(dir)) return 1;
  Font fallback;
  if (fallbackPath && !OpenFont(fallbackPath, kFallbackGrid, fallback)) return 1;
  std::vector<Face> faces(fonts.size());
  std::vector<Outline> outlines;
  for (size_t i = 0; i < fonts.size(); ++i)
    if (!BakeFace(fonts[i], fallbackPath ? &fallback : nullptr, i > 0, outlines, faces[i])) return 1;

  size_t glyphs = 0;
  for (const Face& f : faces) glyphs += f.glyphs.size();

  std::vector<uint8_t> bytes = Serialize(faces, outlines);
  if (!WriteFile(out, std::string(bytes.begin(), bytes.end()))) {
    std::fprintf(stderr, "font-baker: can't write %s\n", out.c_str());
    return 1;
  }
  if (!cpp.empty() && !WriteFile(cpp, EmbedSource(bytes))) {
    std::fprintf(stderr, "font-baker: can't write %s\n", cpp.c_str());
    return 1;
  }
  std::printf("font-baker: %zu glyphs from %zu outlines, %zu bytes\n", glyphs, outlines.size(), bytes.size());
  return 0;
}
