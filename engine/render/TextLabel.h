// Text in the world (price tags, counters over heads): glyphs from the renderer's font
// laid out in the object's x-y plane, reading along +x, seen from -z, one line `size`
// world units tall. With faceCamera the text turns to the camera every frame (its own
// rotation is ignored); seen from its other side (+z) it is laid out the other way round,
// so it never reads backwards. "\n" starts a new line. Without a font it draws nothing.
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

  static void Fields(FieldList<TextLabel>& f) {
    f("text", &TextLabel::text)("color", &TextLabel::color)("size", &TextLabel::size)(
        "alignment", &TextLabel::alignment)("faceCamera", &TextLabel::faceCamera)("bold", &TextLabel::bold);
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
