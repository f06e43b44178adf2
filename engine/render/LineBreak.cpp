#include "engine/render/LineBreak.h"

namespace eng {
namespace {

// Japanese and Chinese write no spaces: a line may break after any of their letters.
// (Korean spaces its words and breaks at the spaces.)
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}
// Closing marks and small kana never start a line; opening marks never end one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U"、。，．！？：；）」』】〉》ー・々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
  return kMarks.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kMarks = U"（「『【〈《";
  return kMarks.find(c) != std::u32string_view::npos;
}

size_t TrimSpaces(std::u32string_view p, size_t begin, size_t end) {
  while (end > begin && p[end - 1] == U' ') --end;
  return end;
}

}  // namespace

size_t BreakUnitEnd(std::u32string_view p, size_t i) {
  size_t j = i;
  do {
    if (j < p.size() && BreaksAnywhere(p[j]))
      ++j;
    else
      while (j < p.size() && p[j] != U' ' && !BreaksAnywhere(p[j])) ++j;
  } while (j < p.size() && j > i && p[j] != U' ' && (NoBreakBefore(p[j]) || NoBreakAfter(p[j - 1])));
  while (j < p.size() && p[j] == U' ') ++j;
  return j;
}

std::vector<std::pair<size_t, size_t>> WrapParagraph(std::u32string_view p, float maxWidth, const TextWidth& width) {
  std::vector<std::pair<size_t, size_t>> lines;
  size_t begin = 0, i = 0;
  while (i < p.size()) {
    const size_t j = BreakUnitEnd(p, i);
    if (i > begin && width(p.substr(begin, TrimSpaces(p, begin, j) - begin)) > maxWidth) {
      lines.push_back({begin, TrimSpaces(p, begin, i)});
      begin = i;
    }
    i = j;
  }
  lines.push_back({begin, TrimSpaces(p, begin, p.size())});
  return lines;
}

}  // namespace eng
