// What a refused press feels like: the pressed button shakes, the refused sound plays,
// one pulse, and its price flashes red and says what is missing ("25 more", white on a
// red tag, on one line) for a moment before the price comes back with its own look. Added to the button's object at the
// first refusal; works for screen buttons (it shakes the RectTransform) and for buttons in the world (the transform).
//
//   game::Refusal::On(button->gameObject()).Refuse(priceText.get(), price - golds);
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
class Text;
class TextLabel;
}  // namespace eng

namespace game {

class Refusal : public eng::Component {
 public:
  static constexpr float kShakeSeconds = 0.35f;
  static constexpr float kMissingSeconds = 1.2f;
  static constexpr float kShakeCanvas = 18;    // canvas units, for screen buttons
  static constexpr float kShakeWorld = 0.15f;  // world units, for buttons in the level
  // The flash: white on this red reads 5.6:1; a world label, on no tag, turns this red.
  static constexpr eng::Color kRefusedTag{0.776f, 0.157f, 0.157f, 1};
  static constexpr eng::Color kRefusedText{1, 1, 1, 1};

  // The refusal of the button on this object, made on first use.
  static Refusal& On(eng::GameObject& button);
  // "25 more": what is missing to pay.
  std::string MissingText(int missing) const;

  void OnDisable() override;
  void Refuse(eng::Text* priceLabel, int missing);
  void Refuse(eng::TextLabel* priceLabel, int missing);

  bool Shaking() const { return shaking; }
  bool ShowingMissing() const { return showingMissing; }

 private:
  void Begin(int missing);
  void LeaveLabel();
  eng::Routine Shake();
  eng::Routine ShowMissing();
  void WriteLabel(const std::string& text);
  std::string ReadLabel() const;
  // How the price label and its tag look outside the flash.
  struct Look {
    eng::Color label = eng::Color::White();
    bool struck = false, wrap = true, bestFit = false;
    eng::Color tag = eng::Color::White();
  };
  eng::Image* Tag() const;
  Look ReadLook() const;
  void Flash();
  void KeepWritesOfOthers();
  void Restore(bool text);
  eng::Vec3 Position() const;
  void Place(eng::Vec3 position);

  eng::Ref<eng::Text> screenLabel;
  eng::Ref<eng::TextLabel> worldLabel;
  std::string price;    // what the label showed before the refusal
  std::string missing;  // what it shows during it
  Look look;            // what the label looked like before the flash, or was given during it
  eng::RoutineHandle shakeRoutine, missingRoutine;
  eng::Vec3 rest{0};  // where the button stands when not shaking
  bool shaking = false;
  bool showingMissing = false;
};

}  // namespace game
