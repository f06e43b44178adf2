// Where a line of text may break, for every script the game is written in: at spaces,
// and between Japanese and Chinese letters (never before a closing mark or a small
// kana, never after an opening mark). The interface's text and the world's labels
// both wrap with it.
#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// The end of the unit that starts at i and of the spaces after it: a word, or one
// Japanese or Chinese letter with the marks that cling to it.
size_t BreakUnitEnd(std::u32string_view paragraph, size_t i);

// Greedy wrapping of one paragraph (no "\n" in it) at maxWidth: each line as [begin,
// end) in the paragraph, its trailing spaces left out. `width` measures a run of text;
// a word wider than maxWidth keeps a line of its own.
using TextWidth = std::function<float(std::u32string_view)>;
std::vector<std::pair<size_t, size_t>> WrapParagraph(std::u32string_view paragraph, float maxWidth,
                                                     const TextWidth& width);

}  // namespace eng
