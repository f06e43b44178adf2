/*
 * Turns an image and its rectangle into textured pieces. A radial fill yields one whole piece that
 * carries its amount; otherwise the rectangle is nine-sliced if the sprite has a border, and a
 * linear fill then cuts the pieces and their uv together.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace eng {
namespace {

// Nine pieces: corners keep their size, edges stretch one way, the middle both.
std::vector<ImagePiece> NineSlice(const UiRect& r, const IconSprite& s, float corner) {
  // Two corners never overlap: in a 100 x 40 rectangle a corner of 24 becomes 20. The middle row
  // then has no height and is skipped below.
  corner = std::clamp(corner, 0.0f, std::min(r.size().x, r.size().y) * 0.5f);
  const float xs[4] = {r.min.x, r.min.x + corner, r.max.x - corner, r.max.x};
  const float ys[4] = {r.max.y, r.max.y - corner, r.min.y + corner, r.min.y};  // top to bottom
  const float us[4] = {s.uv.min.x, s.uv.min.x + s.borderUv.x, s.uv.max.x - s.borderUv.x, s.uv.max.x};
  const float vs[4] = {s.uv.min.y, s.uv.min.y + s.borderUv.y, s.uv.max.y - s.borderUv.y, s.uv.max.y};
  std::vector<ImagePiece> out;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
      out.push_back({{{xs[i], ys[j + 1]}, {xs[i + 1], ys[j]}}, {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}}});
    }
  return out;
}

// Keeps the part of each piece on one side of a cut, with its uv cut to match. Frame y
// is up while uv v is down, so the vertical axis maps the other way round.
std::vector<ImagePiece> LinearFill(const std::vector<ImagePiece>& pieces, const UiRect& whole, int axis, bool fromMax,
                                   float amount) {
  // For a width of 200 from x = 0 and an amount of 0.25, the cut is at 50, or at 150 when filling
  // from the right.
  float cut = fromMax ? whole.max[axis] - amount * whole.size()[axis] : whole.min[axis] + amount * whole.size()[axis];
  std::vector<ImagePiece> out;
  for (ImagePiece p : pieces) {
    float lo = p.rect.min[axis], hi = p.rect.max[axis];
    float keepLo = fromMax ? std::max(lo, cut) : lo, keepHi = fromMax ? hi : std::min(hi, cut);
    // Drops pieces wholly past the cut, and empty ones too, so hi - lo below is never zero.
    if (keepHi <= keepLo) continue;
    auto uvAt = [&](float x) {
      float t = (x - lo) / (hi - lo);
      return axis == 0 ? p.uv.min.x + t * (p.uv.max.x - p.uv.min.x) : p.uv.max.y - t * (p.uv.max.y - p.uv.min.y);
    };
    // Both ends are worked out before either is stored, because uvAt reads the uv being replaced.
    float uvLo = uvAt(keepLo), uvHi = uvAt(keepHi);
    p.rect.min[axis] = keepLo;
    p.rect.max[axis] = keepHi;
    if (axis == 0) {
      p.uv.min.x = uvLo;
      p.uv.max.x = uvHi;
    } else {
      p.uv.max.y = uvLo;
      p.uv.min.y = uvHi;
    }
    out.push_back(p);
  }
  return out;
}

UiRect FitSquare(const UiRect& r) {
  float side = std::min(r.size().x, r.size().y);
  Vec2 c = r.center();
  return {c - Vec2(side * 0.5f), c + Vec2(side * 0.5f)};
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

std::vector<ImagePiece> ImagePieces(const Image& image, const UiRect& rectIn, const IconSprite& sprite) {
  UiRect rect = image.preserveAspect ? FitSquare(rectIn) : rectIn;
  if (rect.size().x <= 0 || rect.size().y <= 0) return {};
  // Clamped again because fillAmount is a public field that can be set without SetFillAmount.
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  // Without a fill method the amount is ignored, so even 0 draws the whole image.
  if (image.fillMethod != FillMethod::None && amount <= 0) return {};
  if (image.fillMethod == FillMethod::Radial) {
    if (amount >= 1) return {{rect, sprite.uv}};
    return {{rect, sprite.uv, UiFill::Radial, amount}};
  }
  bool sliced = sprite.borderUv.x > 0 || sprite.borderUv.y > 0;
  std::vector<ImagePiece> pieces =
      sliced ? NineSlice(rect, sprite, image.cornerRadius) : std::vector<ImagePiece>{{rect, sprite.uv}};
  if (image.fillMethod == FillMethod::None || amount >= 1) return pieces;
  int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
  // Any fillOrigin other than 1 fills from the left or the bottom.
  return LinearFill(pieces, rect, axis, image.fillOrigin == 1, amount);
}

}  // namespace eng
