// Text in the world (price tags, counters over heads): glyphs from the renderer's font
// laid out in the object's x-y plane, reading along +x, seen from -z, one line `size`
// world units tall. With faceCamera the text turns to the camera every frame (its own
// rotation is ignored); seen from its other side (+z) it is laid out the other way round,
// so it never reads backwards. "\n" starts a new line, and with a wrapWidth a line
// longer than that breaks where its script allows (LineBreak); a text still too big for
// its box shrinks to fit. Without a font it draws nothing.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

class Renderer;

enum class TextAlignment : uint8_t { Left, Center, Right };
TIDY_ENUM_NAMES(TextAlignment, "Left", "Center", "Right")

class TextLabel : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float size = 0.5f;
  TextAlignment alignment = TextAlignment::Center;
  bool faceCamera = false;
  bool bold = false;
  // Its box, in its own units before its scale (0: unbounded): lines wrap at wrapWidth,
  // and a word wider than that or more lines than fitHeight holds shrink the text.
  float wrapWidth = 0;
  float fitHeight = 0;

  static void Fields(FieldList<TextLabel>& f) {
    f("text", &TextLabel::text)("color", &TextLabel::color)("size", &TextLabel::size)(
        "alignment", &TextLabel::alignment)("faceCamera", &TextLabel::faceCamera)("bold", &TextLabel::bold)(
        "wrapWidth", &TextLabel::wrapWidth)("fitHeight", &TextLabel::fitHeight);
  }

  void SetText(std::string t) { text = std::move(t); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  Renderer* renderer_ = nullptr;
};

}  // namespace eng
