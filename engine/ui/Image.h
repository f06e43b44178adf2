// A coloured rectangle or a procedural icon (see IconAtlas for the names), optionally
// filled only in part: from one side (Horizontal, Vertical), for progress bars, or
// swept clockwise from the top like a clock hand (Radial), for timers. A radial fill
// draws the icon whole (not nine-sliced).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial };
TIDY_ENUM_NAMES(FillMethod, "None", "Horizontal", "Vertical", "Radial")

class Image : public Graphic {
 public:
  std::string sprite;  // "" is the plain colour
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1
  // Where a linear fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  int fillOrigin = 0;
  float cornerRadius = 24;      // nine-sliced icons ("rounded"): corner size in canvas units
  bool preserveAspect = false;  // icons keep their square shape, centred in the rectangle

  static void Fields(FieldList<Image>& f) {
    f("color", &Image::color)("raycastTarget", &Image::raycastTarget)("sprite", &Image::sprite)(
        "fillMethod", &Image::fillMethod)("fillAmount", &Image::fillAmount)("fillOrigin", &Image::fillOrigin)(
        "cornerRadius", &Image::cornerRadius)("preserveAspect", &Image::preserveAspect);
  }

  void SetSprite(std::string name) { sprite = std::move(name); }
  void SetFillAmount(float amount);  // clamped to [0, 1]
};

// A piece of an image in its own frame, with its atlas uv (uv.min at the top-left).
struct ImagePiece {
  UiRect rect;
  UiRect uv;
  UiFill fill = UiFill::None;
  float fillAmount = 1;
};

// The image's pieces in a rectangle of its frame, after the fill.
std::vector<ImagePiece> ImagePieces(const Image& image, const UiRect& rect, const IconSprite& sprite);

}  // namespace eng
