// The atlas file: its pixels stored as prediction differences, and older plain files.
#include "engine/ui/FontAtlas.h"

#include <gtest/gtest.h>

#include <cstring>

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
}  // namespace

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
  EXPECT_FALSE(FontAtlas::Parse(AtlasFile("TIFONT03", distances), &error));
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
