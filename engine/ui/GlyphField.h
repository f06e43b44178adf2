// A glyph's distance field drawn from its outline when the font atlas loads: the atlas
// file carries outlines (a tenth of the field's bytes) and this draws what the text
// shader samples. The field is the one tools/font-baker used to store: 128 on the edge,
// 128 / spread more per texel inside and less outside, the distance measured from each
// texel's centre, inside by the nonzero rule.
#pragma once
#include <cstdint>
#include <span>

namespace eng {

enum class OutlineStep : uint8_t { Move = 1, Line = 2, Quad = 3, Cubic = 4 };

// One step of a contour, in texels of the glyph's box, y down: a Quad bends towards
// (cx, cy), a Cubic towards (cx, cy) then (cx1, cy1), each ending at (x, y).
struct OutlinePoint {
  OutlineStep step = OutlineStep::Move;
  float x = 0, y = 0, cx = 0, cy = 0, cx1 = 0, cy1 = 0;
};

// A w x h window of an atlas for the field, and how many texels the outline is thickened
// by there (a bold face's copy of a letter the font has in one weight only).
struct FieldTarget {
  uint8_t* pixels = nullptr;
  float weight = 0;
};

// Draws the outline's field into each target, whose rows are stride bytes apart.
void DrawGlyphField(std::span<const OutlinePoint> outline, float spread, std::span<const FieldTarget> targets,
                    int stride, int w, int h);

}  // namespace eng
