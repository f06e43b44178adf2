// Bakes the interface's distance-field font atlas from TrueType files (regular, then
// bold) for the characters the game shows. Writes the atlas file (layout in
// engine/ui/FontAtlas.h), optionally a C++ source that embeds it and a PNG to look at.
//
//   font-baker --out ui.font [--cpp BuiltInFont.cpp] [--png ui.png] [--texts assets/text ...]
//              [--fallback RegularCJK.ttc --fallback BoldCJK.ttc] Regular.ttf Bold.ttf
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float kBakeSize = 40;    // pixel height (ascent - descent) the glyphs are drawn at
constexpr int kSpread = 6;         // distance range, texels each side of the edge
constexpr int kAtlasWidth = 1024;
constexpr int kGap = 1;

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
  std::vector<uint8_t> pixels;
  int x = 0, y = 0;
  int face = 0;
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

bool ReadFile(const char* path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

bool OpenFont(const char* path, std::vector<unsigned char>& ttf, stbtt_fontinfo& info) {
  if (!ReadFile(path, ttf)) {
    std::fprintf(stderr, "font-baker: can't read %s\n", path);
    return false;
  }
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    std::fprintf(stderr, "font-baker: %s is not a TrueType font\n", path);
    return false;
  }
  return true;
}

// CJK ideographs, kana and Hangul: no kerning pairs worth a lookup of every pair.
bool IsWide(uint32_t c) { return c >= 0x2E80; }

// The face from the font at path; characters it lacks come from the fallback font
// (Noto CJK beside DejaVu), drawn at the same pixel height.
bool BakeFace(const char* path, const char* fallbackPath, int faceIndex, std::vector<unsigned char>& ttf,
              std::vector<unsigned char>& fallbackTtf, Face& face) {
  stbtt_fontinfo info, fallback;
  if (!OpenFont(path, ttf, info)) return false;
  if (fallbackPath && !OpenFont(fallbackPath, fallbackTtf, fallback)) return false;
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  const float fallbackScale = fallbackPath ? stbtt_ScaleForPixelHeight(&fallback, kBakeSize) : 0;
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  face.ascent = ascent * scale;
  face.descent = descent * scale;
  face.lineGap = lineGap * scale;
  const std::vector<uint32_t> chars = Characters();
  for (uint32_t c : chars) {
    const bool own = stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0;
    if (!own && !(fallbackPath && stbtt_FindGlyphIndex(&fallback, static_cast<int>(c)) != 0)) {
      std::fprintf(stderr, "font-baker: %s has no glyph U+%04X, skipped\n", path, c);
      continue;
    }
    const stbtt_fontinfo& font = own ? info : fallback;
    const float glyphScale = own ? scale : fallbackScale;
    BakedGlyph g;
    g.codepoint = c;
    g.face = faceIndex;
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(c), &advance, &bearing);
    g.advance = advance * glyphScale;
    int xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&font, glyphScale, static_cast<int>(c), kSpread, 128,
                                               128.0f / kSpread, &g.w, &g.h, &xoff, &yoff);
    if (sdf) {
      g.pixels.assign(sdf, sdf + g.w * g.h);
      stbtt_FreeSDF(sdf, nullptr);
    } else {
      g.w = g.h = 0;  // blank glyphs (space) have no bitmap
    }
    g.xOffset = static_cast<float>(xoff);
    g.yOffset = static_cast<float>(yoff);
    face.glyphs.push_back(std::move(g));
  }
  for (uint32_t a : chars)
    for (uint32_t b : chars) {
      if (IsWide(a) || IsWide(b)) continue;
      int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
      if (k != 0) face.kerns.push_back({a, b, k * scale});
    }
  return true;
}

// Shelf packing, tallest first; returns the atlas height.
int Pack(std::vector<BakedGlyph*>& glyphs) {
  std::sort(glyphs.begin(), glyphs.end(), [](auto* a, auto* b) { return a->h > b->h; });
  int x = kGap, y = kGap, shelf = 0;
  for (BakedGlyph* g : glyphs) {
    if (x + g->w + kGap > kAtlasWidth) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    g->x = x;
    g->y = y;
    x += g->w + kGap;
    shelf = std::max(shelf, g->h);
  }
  return (y + shelf + kGap + 3) / 4 * 4;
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

// Each pixel as its difference from left + above - above-left (clamped, 0 beyond the
// edges): distance fields are smooth, so the differences are mostly small and the
// atlas compresses far better. engine/ui/FontAtlas.cpp undoes it.
std::vector<uint8_t> PredictPixels(const std::vector<uint8_t>& pixels, int width, int height) {
  std::vector<uint8_t> out(pixels.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto at = [&](int px, int py) { return px < 0 || py < 0 ? 0 : int(pixels[size_t(py) * width + px]); };
      const int predicted = std::clamp(at(x - 1, y) + at(x, y - 1) - at(x - 1, y - 1), 0, 255);
      out[size_t(y) * width + x] = static_cast<uint8_t>(at(x, y) - predicted);
    }
  return out;
}

std::vector<uint8_t> Serialize(const std::vector<Face>& faces, int height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  PutBytes(out, "TIFONT02", 8);
  Put<uint32_t>(out, kAtlasWidth);
  Put<uint32_t>(out, static_cast<uint32_t>(height));
  Put<float>(out, kBakeSize);
  Put<float>(out, static_cast<float>(kSpread));
  Put<uint32_t>(out, static_cast<uint32_t>(faces.size()));
  for (const Face& f : faces) {
    Put<float>(out, f.ascent);
    Put<float>(out, f.descent);
    Put<float>(out, f.lineGap);
    Put<uint32_t>(out, static_cast<uint32_t>(f.glyphs.size()));
    for (const BakedGlyph& g : f.glyphs) {
      Put<uint32_t>(out, g.codepoint);
      Put<uint16_t>(out, static_cast<uint16_t>(g.x));
      Put<uint16_t>(out, static_cast<uint16_t>(g.y));
      Put<uint16_t>(out, static_cast<uint16_t>(g.w));
      Put<uint16_t>(out, static_cast<uint16_t>(g.h));
      Put<float>(out, g.xOffset);
      Put<float>(out, g.yOffset);
      Put<float>(out, g.advance);
    }
    Put<uint32_t>(out, static_cast<uint32_t>(f.kerns.size()));
    for (const Kern& k : f.kerns) {
      Put<uint32_t>(out, k.first);
      Put<uint32_t>(out, k.second);
      Put<float>(out, k.amount);
    }
  }
  const std::vector<uint8_t> predicted = PredictPixels(pixels, kAtlasWidth, height);
  PutBytes(out, predicted.data(), predicted.size());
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
  std::string out, cpp, png;
  std::vector<std::string> texts;
  std::vector<const char*> fonts, fallbacks;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--out" || a == "--cpp" || a == "--png") && i + 1 < argc) {
      (a == "--out" ? out : a == "--cpp" ? cpp : png) = argv[++i];
    } else if (a == "--texts" && i + 1 < argc) {
      texts.push_back(argv[++i]);
    } else if (a == "--fallback" && i + 1 < argc) {
      fallbacks.push_back(argv[++i]);
    } else {
      fonts.push_back(argv[i]);
    }
  }
  if (out.empty() || fonts.empty()) {
    std::fprintf(stderr, "usage: font-baker --out atlas.font [--cpp embed.cpp] [--png preview.png] Regular.ttf [Bold.ttf]\n");
    return 2;
  }
  for (const std::string& dir : texts)
    if (!ReadTables(dir)) return 1;
  std::vector<Face> faces(fonts.size());
  std::vector<std::vector<unsigned char>> ttfs(fonts.size()), fallbackTtfs(fonts.size());
  for (size_t i = 0; i < fonts.size(); ++i)
    if (!BakeFace(fonts[i], i < fallbacks.size() ? fallbacks[i] : nullptr, static_cast<int>(i), ttfs[i],
                  fallbackTtfs[i], faces[i]))
      return 1;

  std::vector<BakedGlyph*> all;
  for (Face& f : faces)
    for (BakedGlyph& g : f.glyphs) all.push_back(&g);
  int height = Pack(all);
  std::vector<uint8_t> pixels(static_cast<size_t>(kAtlasWidth) * height, 0);
  for (const BakedGlyph* g : all)
    for (int row = 0; row < g->h; ++row)
      std::memcpy(&pixels[(g->y + row) * kAtlasWidth + g->x], &g->pixels[row * g->w], g->w);

  std::vector<uint8_t> bytes = Serialize(faces, height, pixels);
  if (!WriteFile(out, std::string(bytes.begin(), bytes.end()))) {
    std::fprintf(stderr, "font-baker: can't write %s\n", out.c_str());
    return 1;
  }
  if (!cpp.empty() && !WriteFile(cpp, EmbedSource(bytes))) {
    std::fprintf(stderr, "font-baker: can't write %s\n", cpp.c_str());
    return 1;
  }
  if (!png.empty() && !stbi_write_png(png.c_str(), kAtlasWidth, height, 1, pixels.data(), kAtlasWidth)) {
    std::fprintf(stderr, "font-baker: can't write %s\n", png.c_str());
    return 1;
  }
  std::printf("font-baker: %zu glyphs in %dx%d, %zu bytes\n", all.size(), kAtlasWidth, height, bytes.size());
  return 0;
}
