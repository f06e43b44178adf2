// Wrapping text with no spaces (Japanese, Chinese) between its letters, and never
// starting a line with a closing mark.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextLayout.h"

using namespace eng;

namespace {

// The laid-out text of a left-aligned layout, line by line, as code points: the glyphs
// come in reading order, and a line starts where the pen goes back left.
std::vector<std::u32string> Lines(const TextLayout& layout) {
  std::vector<std::u32string> out;
  float lastX = 1e9f;
  for (const LaidGlyph& g : layout.glyphs) {
    if (out.empty() || g.quad.min.x < lastX) out.emplace_back();
    out.back() += static_cast<char32_t>(g.codepoint);
    lastX = g.quad.min.x;
  }
  return out;
}

TEST(TextWrap, JapaneseBreaksBetweenLettersButNotBeforeClosingMarks) {
  const auto font = FontAtlas::BuiltIn();
  TextSettings s;
  s.fontSize = 40;
  s.alignment = TextAnchor::Left;
  // Five and a half letters a line, so the full stop falls at the start of the second.
  const UiRect box{{0, 0}, {5.5f * 40 * font->face(false).Find(U'\u3042')->advance / font->bakeSize(), 1000}};
  const TextLayout layout = LayoutText(*font, "あいうえお。かきくけこさしすせそ", box, s);
  const auto lines = Lines(layout);
  ASSERT_GT(lines.size(), 2u) << "one unbroken line: no break between the letters";
  EXPECT_EQ(lines[1].substr(0, 2), U"お。") << "the full stop takes its letter along";
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FALSE(lines[i].empty());
    if (i > 0) {
      EXPECT_NE(lines[i][0], U'。') << "line " << i << " starts with a full stop";
    }
  }
  for (float w : layout.lineWidths) EXPECT_LE(w, box.size().x + 0.01f);
}

TEST(TextWrap, SpacedScriptsStillBreakOnlyAtSpaces) {
  const auto font = FontAtlas::BuiltIn();
  TextSettings s;
  s.fontSize = 40;
  s.alignment = TextAnchor::Left;
  const UiRect box{{0, 0}, {260, 1000}};
  for (const char* text : {"Verkaufe den ganzen Müll", "Продай весь мусор сейчас", "쓰레기를 모두 팔면 문이 열려요"}) {
    const auto lines = Lines(LayoutText(*font, text, box, s));
    EXPECT_GT(lines.size(), 1u) << text;
    std::u32string all;
    for (const auto& l : lines) all += l + U'|';
    // Each line holds whole words: a break sits where the text had a space.
    std::u32string expected;
    for (char32_t c : DecodeUtf8(text)) expected += c;
    size_t at = 0;
    for (char32_t c : all) {
      if (c == U'|') {
        EXPECT_TRUE(at >= expected.size() || expected[at] == U' ') << text << ": a line broke inside a word";
        while (at < expected.size() && expected[at] == U' ') ++at;
      } else {
        while (at < expected.size() && expected[at] == U' ') ++at;
        ++at;
      }
    }
  }
}

}  // namespace
