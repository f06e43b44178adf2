// The floating on-screen joystick: it appears where the primary pointer goes down,
// follows the pointer while held and yields a value of length at most 1. Positions are
// taken in canvas units, so the knob's travel is the same on every screen.
#pragma once
#include "engine/core/Reflect.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
namespace Quillfern::Utilities {

// What lies over the joystick: the HUD (a folder above) says when a press is its own.
class JoystickCover {
 public:
  virtual bool OverUi() const = 0;

 protected:
  ~JoystickCover() = default;
};

class Joystick : public eng::Component {
 public:
  float joystickSize = 250;  // the base's diameter; the knob travels half of it
  eng::Ref<eng::Image> joystickBound;
  eng::Ref<eng::Image> joystickPointer;  // a child of the base
  bool debugMode = false;
  eng::Ref<eng::Text> xValueText;
  eng::Ref<eng::Text> yValueText;

  static void Fields(eng::FieldList<Joystick>& f);

  void Start() override;
  void Update() override;

  // Each component in [-1, 1], length at most 1; (0, 0) while not held.
  eng::Vec2 JoystickValue() const { return _joystickValue; }
  bool IsMoving() const { return _isMoving; }

 private:
  void Down();
  void Up();
  void Move();
  float Radius() const { return joystickSize * 0.5f; }
  eng::Vec2 PointerOnCanvas() const;
  void ShowBase(bool shown);

  bool _isMoving = false;
  eng::Vec2 _joystickValue{0};
  eng::Ref<JoystickCover> uiManager;
};

}  // namespace Quillfern::Utilities
