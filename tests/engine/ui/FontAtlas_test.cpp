// The atlas file: glyph outlines drawn as distance fields when it loads, and older files
// that store the fields (as prediction differences, or plain).
#include "engine/ui/FontAtlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

using namespace eng;

namespace {
template <class T>
void Put(std::vector<uint8_t>& out, T v) {
  const auto at = out.size();
  out.resize(at + sizeof v);
  std::memcpy(out.data() + at, &v, sizeof v);
}

// A 3x2 atlas with one face and no glyphs.
std::vector<uint8_t> AtlasFile(const char* magic, std::vector<uint8_t> pixels) {
  std::vector<uint8_t> out(magic, magic + 8);
  Put<uint32_t>(out, 3);
  Put<uint32_t>(out, 2);
  Put<float>(out, 40);
  Put<float>(out, 6);
  Put<uint32_t>(out, 1);
  for (float metric : {30.0f, -10.0f, 2.0f}) Put(out, metric);
  Put<uint32_t>(out, 0);
  Put<uint32_t>(out, 0);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}
void PutVarint(std::vector<uint8_t>& out, int v) {
  uint32_t z = (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
  for (; z >= 0x80; z >>= 7) out.push_back(static_cast<uint8_t>(z | 0x80));
  out.push_back(static_cast<uint8_t>(z));
}

// An outline atlas of one letter, 'A', a 10x10 texel square at (6, 6) in its 22x22 box:
// plain in the first face, thickened by 0.6 texel in the second.
std::vector<uint8_t> SquareAtlas() {
  std::vector<uint8_t> out;
  for (char c : std::string("TIFONT03")) out.push_back(static_cast<uint8_t>(c));
  Put<uint32_t>(out, 64);
  Put<float>(out, 40);
  Put<float>(out, 6);
  Put<uint32_t>(out, 2);
  for (float weight : {0.0f, 0.6f}) {
    for (float metric : {30.0f, -10.0f, 2.0f}) Put(out, metric);
    Put<uint32_t>(out, 1);
    PutVarint(out, 'A');
    out.push_back(22);  // w
    out.push_back(22);  // h
    PutVarint(out, 0);  // x and y offsets
    PutVarint(out, 0);
    Put<float>(out, 20);  // advance
    PutVarint(out, 1);    // the first outline
    Put<float>(out, weight);
    Put<uint32_t>(out, 0);  // no kerning
  }
  Put<uint32_t>(out, 1);
  Put<float>(out, 1);  // a texel per unit
  Put<uint32_t>(out, 5);
  Put<uint32_t>(out, 5);
  for (uint8_t kind : {1, 2, 2, 2, 2}) out.push_back(kind);  // a move, four lines
  std::vector<uint8_t> xs, ys;
  for (int v : {6, 10, 0, -10, 0}) PutVarint(xs, v);
  for (int v : {-6, 0, -10, 0, 10}) PutVarint(ys, v);  // y up in units
  for (const auto* steps : {&xs, &ys}) {
    Put<uint32_t>(out, static_cast<uint32_t>(steps->size()));
    out.insert(out.end(), steps->begin(), steps->end());
  }
  return out;
}

}  // namespace

TEST(FontAtlas, OutlinesAreDrawnAsDistanceFieldsThickenedByTheirWeight) {
  std::string error;
  auto atlas = FontAtlas::Parse(SquareAtlas(), &error);
  ASSERT_TRUE(atlas) << error;
  for (bool bold : {false, true}) {
    const FontGlyph* g = atlas->face(bold).Find('A');
    ASSERT_TRUE(g);
    EXPECT_EQ(g->advance, 20);
    auto at = [&](int x, int y) { return atlas->pixels()[static_cast<size_t>(g->y + y) * atlas->width() + g->x + x]; };
    // 128 on the edge, 128 / 6 a texel: the centre is 4.5 in, the corner texel far out,
    // the texel left of the square half a texel out (inside once thickened by 0.6).
    const float weight = bold ? 0.6f : 0.0f;
    EXPECT_EQ(at(10, 10), static_cast<int>(128 + 128 / 6.0f * (4.5f + weight))) << bold;
    EXPECT_EQ(at(0, 0), 0) << bold;
    EXPECT_EQ(at(5, 10), static_cast<int>(128 + 128 / 6.0f * (weight - 0.5f))) << bold;
    EXPECT_EQ(at(16, 10), static_cast<int>(128 + 128 / 6.0f * (weight - 0.5f))) << bold;
  }
  const FontGlyph* a = atlas->face(false).Find('A');
  const FontGlyph* b = atlas->face(true).Find('A');
  EXPECT_FALSE(a->x == b->x && a->y == b->y) << "each face's copy has its own place";

  std::vector<uint8_t> cut = SquareAtlas();
  cut.pop_back();
  EXPECT_FALSE(FontAtlas::Parse(cut, &error));
  EXPECT_NE(error.find("outlines"), std::string::npos) << error;
}

// The program draws the fields the baker used to store: stb_truetype's, within a level.
TEST(FontAtlas, BuiltInLatinAndCyrillicFieldsMatchStbTruetypes) {
  auto atlas = FontAtlas::BuiltIn();
  ASSERT_TRUE(atlas);
  for (const char* path :
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(ttf.empty()) << path;
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, ttf.data(), 0));
    const bool bold = std::string(path).find("Bold") != std::string::npos;
    const float scale = stbtt_ScaleForPixelHeight(&info, atlas->bakeSize());
    const int spread = static_cast<int>(atlas->spread());
    for (uint32_t c :
         {uint32_t('g'), uint32_t('W'), uint32_t('@'), 0x00E9u /* é */, 0x0420u /* Р */, 0x0451u /* ё */}) {
      const FontGlyph* g = atlas->face(bold).Find(c);
      ASSERT_TRUE(g) << c;
      int w, h, xoff, yoff;
      unsigned char* sdf =
          stbtt_GetCodepointSDF(&info, scale, static_cast<int>(c), spread, 128, 128.0f / spread, &w, &h, &xoff, &yoff);
      ASSERT_TRUE(sdf);
      EXPECT_EQ(w, g->w);
      EXPECT_EQ(h, g->h);
      EXPECT_EQ(static_cast<float>(xoff), g->xOffset);
      EXPECT_EQ(static_cast<float>(yoff), g->yOffset);
      int worst = 0;
      for (int y = 0; y < std::min(h, int(g->h)); ++y)
        for (int x = 0; x < std::min(w, int(g->w)); ++x)
          worst = std::max(worst, std::abs(sdf[y * w + x] -
                                           atlas->pixels()[static_cast<size_t>(g->y + y) * atlas->width() + g->x + x]));
      EXPECT_LE(worst, 1) << "U+" << std::hex << c << (bold ? " bold" : "");
      stbtt_FreeSDF(sdf, nullptr);
    }
  }
}

TEST(FontAtlas, PixelsComeBackFromTheirPredictionDifferences) {
  // Distances 250 5 200 / 5 250 100. The second row's last pixel is predicted from
  // 250 + 200 - 5, clamped to 255; its middle one from 5 + 5 - 250, clamped to 0.
  const std::vector<uint8_t> distances = {250, 5, 200, 5, 250, 100};
  struct Case {
    const char* magic;
    std::vector<uint8_t> stored;
  };
  for (const Case& c : {Case{"TIFONT02", {250, 11, 195, 11, 250, 101}}, Case{"TIFONT01", distances}}) {
    std::string error;
    auto atlas = FontAtlas::Parse(AtlasFile(c.magic, c.stored), &error);
    ASSERT_TRUE(atlas) << c.magic << ": " << error;
    EXPECT_EQ(atlas->pixels(), distances) << c.magic;
  }
  std::string error;
  EXPECT_FALSE(FontAtlas::Parse(AtlasFile("TIFONT04", distances), &error));
  EXPECT_EQ(error, "not a font atlas (bad header)");
}

// Distances change by at most 128 / spread per texel: a field read back wrongly jumps.
TEST(FontAtlas, BuiltInGlyphsAreSmoothDistanceFields) {
  auto atlas = FontAtlas::BuiltIn();
  ASSERT_TRUE(atlas);
  const int limit = static_cast<int>(128 / atlas->spread()) + 2;
  for (bool bold : {false, true})
    for (uint32_t c : {uint32_t('A'), uint32_t('g'), uint32_t('7'), 0x2605u}) {
      const FontGlyph* g = atlas->face(bold).Find(c);
      ASSERT_TRUE(g) << c;
      int inside = 0;
      for (int y = g->y; y < g->y + g->h; ++y)
        for (int x = g->x; x < g->x + g->w; ++x) {
          const int v = atlas->pixels()[static_cast<size_t>(y) * atlas->width() + x];
          inside += v > 128;
          if (x > g->x) {
            const int left = atlas->pixels()[static_cast<size_t>(y) * atlas->width() + x - 1];
            ASSERT_LE(std::abs(v - left), limit) << "glyph " << c << " at " << x << "," << y;
          }
        }
      EXPECT_GT(inside, 0) << c;
      // The border of a glyph's box lies a spread away from its outline.
      EXPECT_LT(atlas->pixels()[static_cast<size_t>(g->y) * atlas->width() + g->x], 64) << c;
    }
}
