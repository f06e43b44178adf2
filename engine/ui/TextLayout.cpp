#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace eng {
namespace {

using Line = std::vector<uint32_t>;

const FontGlyph* GlyphOf(const FontFace& face, uint32_t c) {
  if (const FontGlyph* g = face.Find(c)) return g;
  return face.Find('?');  // characters the atlas lacks show as '?'
}

float Advance(const FontFace& face, uint32_t c, uint32_t next) {
  const FontGlyph* g = GlyphOf(face, c);
  return (g ? g->advance : 0) + (next ? face.Kerning(c, next) : 0);
}

float Width(const FontFace& face, const Line& line, float scale) {
  size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') --end;  // trailing spaces don't count
  float w = 0;
  for (size_t i = 0; i < end; ++i) w += Advance(face, line[i], i + 1 < end ? line[i + 1] : 0);
  return w * scale;
}

// Greedy wrapping at spaces; a word wider than the box keeps a line of its own.
void WrapParagraph(const FontFace& face, const Line& paragraph, float maxWidth, float scale, bool wrap,
                   std::vector<Line>& lines) {
  if (!wrap) {
    lines.push_back(paragraph);
    return;
  }
  Line current;
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t j = i;
    while (j < paragraph.size() && paragraph[j] != ' ') ++j;
    while (j < paragraph.size() && paragraph[j] == ' ') ++j;  // the word and its spaces
    Line candidate = current;
    candidate.insert(candidate.end(), paragraph.begin() + i, paragraph.begin() + j);
    if (!current.empty() && Width(face, candidate, scale) > maxWidth) {
      lines.push_back(current);
      current.assign(paragraph.begin() + i, paragraph.begin() + j);
    } else {
      current = std::move(candidate);
    }
    i = j;
  }
  lines.push_back(current);
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 top, 1 middle, 2 bottom

}  // namespace

TextLayout LayoutText(const FontAtlas& font, std::string_view text, const UiRect& box, const TextSettings& settings) {
  TextLayout layout;
  const FontFace& face = font.face(IsBold(settings.style));
  const float scale = settings.fontSize / font.bakeSize();
  layout.lineHeight = face.lineHeight() * scale * settings.lineSpacing;

  std::vector<Line> lines;
  Line paragraph;
  for (char32_t c : DecodeUtf8(text)) {
    if (c == '\r') continue;
    if (c == '\n') {
      WrapParagraph(face, paragraph, box.size().x, scale, settings.wrap, lines);
      paragraph.clear();
    } else {
      paragraph.push_back(c == '\t' ? ' ' : c);
    }
  }
  WrapParagraph(face, paragraph, box.size().x, scale, settings.wrap, lines);

  const float ascent = face.ascent * scale, descent = face.descent * scale;
  const float blockHeight = (lines.size() - 1) * layout.lineHeight + (ascent - descent);
  const int row = Row(settings.alignment);
  float top = row == 0 ? box.max.y : row == 1 ? box.center().y + blockHeight * 0.5f : box.min.y + blockHeight;
  float baseline = top - ascent;
  const float uvW = 1.0f / font.width(), uvH = 1.0f / font.height();

  for (const Line& line : lines) {
    float width = Width(face, line, scale);
    layout.lineWidths.push_back(width);
    const int col = Column(settings.alignment);
    float x = col == 0 ? box.min.x : col == 1 ? box.center().x - width * 0.5f : box.max.x - width;
    const float lineStart = x;
    for (size_t i = 0; i < line.size(); ++i) {
      const FontGlyph* g = GlyphOf(face, line[i]);
      if (!g) continue;
      if (g->w > 0 && g->h > 0) {
        Vec2 topLeft(x + g->xOffset * scale, baseline - g->yOffset * scale);
        LaidGlyph lg;
        lg.codepoint = line[i];
        lg.quad = {{topLeft.x, topLeft.y - g->h * scale}, {topLeft.x + g->w * scale, topLeft.y}};
        lg.uv = {{g->x * uvW, g->y * uvH}, {(g->x + g->w) * uvW, (g->y + g->h) * uvH}};
        layout.glyphs.push_back(lg);
      }
      x += Advance(face, line[i], i + 1 < line.size() ? line[i + 1] : 0) * scale;
    }
    if (IsStruckThrough(settings.style) && width > 0) {
      // Through the middle of the lower-case letters.
      float mid = baseline + settings.fontSize * 0.27f, half = settings.fontSize * 0.035f;
      layout.strikes.push_back({{lineStart, mid - half}, {lineStart + width, mid + half}});
    }
    baseline -= layout.lineHeight;
  }
  return layout;
}

}  // namespace eng
