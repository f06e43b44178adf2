/*
 * Turns UTF-8 text into positioned glyph quads and strike bars for one box. The text is split into
 * paragraphs at newlines, these are wrapped into lines at a given font size, and the resulting
 * block is placed by its anchor, line by line downwards. Face metrics are at the atlas's bake
 * size, so they are multiplied by fontSize / bakeSize. Best fit repeats the wrapping at each trial
 * size, because the line breaks move with the size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/LineBreak.h"

namespace eng {
namespace {

using Line = std::u32string;

const FontGlyph* GlyphOf(const FontFace& face, uint32_t c) {
  if (const FontGlyph* g = face.Find(c)) return g;
  return face.Find('?');  // characters the atlas lacks show as '?'
}

// Unscaled pen step from c to the character after it; next = 0 marks the end of a line and skips
// the kerning.
float Advance(const FontFace& face, uint32_t c, uint32_t next) {
  const FontGlyph* g = GlyphOf(face, c);
  return (g ? g->advance : 0) + (next ? face.Kerning(c, next) : 0);
}

float Width(const FontFace& face, std::u32string_view line, float scale) {
  size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') --end;  // trailing spaces don't count
  float w = 0;
  for (size_t i = 0; i < end; ++i) w += Advance(face, line[i], i + 1 < end ? line[i + 1] : 0);
  return w * scale;
}

// Wrapping at spaces and between Japanese and Chinese letters (LineBreak).
void WrapLines(const FontFace& face, const Line& paragraph, float maxWidth, float scale, bool wrap,
               std::vector<Line>& lines) {
  if (!wrap) {
    lines.push_back(paragraph);
    return;
  }
  const auto width = [&](std::u32string_view run) { return Width(face, run, scale); };
  for (auto [begin, end] : WrapParagraph(paragraph, maxWidth, width))
    lines.push_back(paragraph.substr(begin, end - begin));
}

// Both rely on TextAnchor listing its values row by row, three to a row: Right is 5, so its column
// is 5 % 3 = 2 and its row 5 / 3 = 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 top, 1 middle, 2 bottom

std::vector<Line> Paragraphs(std::string_view text) {
  // Starting with one line makes empty text give one empty paragraph; a text ending in a newline
  // likewise ends with an empty one.
  std::vector<Line> out(1);
  for (char32_t c : DecodeUtf8(text)) {
    if (c == '\r') continue;
    if (c == '\n')
      out.emplace_back();
    else
      out.back().push_back(c == '\t' ? ' ' : c);
  }
  return out;
}

struct Block {
  std::vector<Line> lines;
  float lineHeight = 0, height = 0, widest = 0;
};

Block Arrange(const FontFace& face, const std::vector<Line>& paragraphs, float fontSize, float bakeSize,
              const UiRect& box, const TextSettings& s) {
  Block b;
  const float scale = fontSize / bakeSize;
  for (const Line& p : paragraphs) WrapLines(face, p, box.size().x, scale, s.wrap, b.lines);
  b.lineHeight = face.lineHeight() * scale * s.lineSpacing;
  // Line steps lie between baselines, so n lines have n - 1 of them, plus one ascent-to-descent
  // extent: 3 lines with a step of 40 and an extent of 38 are 118 high. The count is unsigned, so
  // there must be at least one line.
  b.height = (b.lines.size() - 1) * b.lineHeight + (face.ascent - face.descent) * scale;
  for (const Line& l : b.lines) b.widest = std::max(b.widest, Width(face, l, scale));
  return b;
}

bool Fits(const Block& b, const UiRect& box) { return b.widest <= box.size().x && b.height <= box.size().y; }

// The largest size from minFontSize to fontSize at which the text fits the box.
float BestFitSize(const FontFace& face, const std::vector<Line>& paragraphs, float bakeSize, const UiRect& box,
                  const TextSettings& s) {
  // A fontSize below minFontSize wins: asking for 10 with a minimum of 12 searches nothing larger
  // than 10.
  float hi = s.fontSize, lo = std::min(s.minFontSize, s.fontSize);
  if (Fits(Arrange(face, paragraphs, hi, bakeSize, box, s), box)) return hi;
  // Each pass halves the range and raises lo only to a size that fits; 12 to 36 narrows to 24 /
  // 256, about 0.09 units. If no trial fits, the minimum comes back untested and the text may
  // overflow.
  for (int i = 0; i < 8; ++i) {
    float mid = (lo + hi) * 0.5f;
    (Fits(Arrange(face, paragraphs, mid, bakeSize, box, s), box) ? lo : hi) = mid;
  }
  return lo;
}

// Glyph quads of one line, its pen starting at x on the baseline.
void PlaceLine(const FontAtlas& font, const FontFace& face, const Line& line, float x, float baseline, float scale,
               TextLayout& out) {
  const float uvW = 1.0f / font.width(), uvH = 1.0f / font.height();
  for (size_t i = 0; i < line.size(); ++i) {
    const FontGlyph* g = GlyphOf(face, line[i]);
    if (!g) continue;
    if (g->w > 0 && g->h > 0) {
      // The frame is y up, so a positive yOffset puts the glyph's top below the baseline, and the
      // quad's min corner is one glyph height lower still.
      Vec2 topLeft(x + g->xOffset * scale, baseline - g->yOffset * scale);
      LaidGlyph lg;
      lg.codepoint = line[i];
      lg.quad = {{topLeft.x, topLeft.y - g->h * scale}, {topLeft.x + g->w * scale, topLeft.y}};
      lg.uv = {{g->x * uvW, g->y * uvH}, {(g->x + g->w) * uvW, (g->y + g->h) * uvH}};
      out.glyphs.push_back(lg);
    }
    x += Advance(face, line[i], i + 1 < line.size() ? line[i + 1] : 0) * scale;
  }
}

}  // namespace

TextLayout LayoutText(const FontAtlas& font, std::string_view text, const UiRect& box, const TextSettings& settings) {
  TextLayout layout;
  const FontFace& face = font.face(IsBold(settings.style));
  const std::vector<Line> paragraphs = Paragraphs(text);
  layout.fontSize =
      settings.bestFit ? BestFitSize(face, paragraphs, font.bakeSize(), box, settings) : settings.fontSize;
  const float scale = layout.fontSize / font.bakeSize();
  // BestFitSize hands back just the size, so the lines are built again here.
  const Block block = Arrange(face, paragraphs, layout.fontSize, font.bakeSize(), box, settings);
  layout.lineHeight = block.lineHeight;

  const int row = Row(settings.alignment), col = Column(settings.alignment);
  // For a box from y = 0 to 100 and a block 40 high, the top edge is 100, 70 or 40. A block taller
  // than the box spills out below, on both sides or above, respectively.
  float top = row == 0 ? box.max.y : row == 1 ? box.center().y + block.height * 0.5f : box.min.y + block.height;
  float baseline = top - face.ascent * scale;
  for (const Line& line : block.lines) {
    const float width = Width(face, line, scale);
    const float x = col == 0 ? box.min.x : col == 1 ? box.center().x - width * 0.5f : box.max.x - width;
    layout.lineWidths.push_back(width);
    PlaceLine(font, face, line, x, baseline, scale, layout);
    if (IsStruckThrough(settings.style) && width > 0) {
      // Through the middle of the lower-case letters.
      float mid = baseline + layout.fontSize * 0.27f, half = layout.fontSize * 0.035f;
      layout.strikes.push_back({{x, mid - half}, {x + width, mid + half}});
    }
    baseline -= layout.lineHeight;
  }
  return layout;
}

}  // namespace eng
