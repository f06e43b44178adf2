// Makes a scene object tappable: a tap (the pointer going down and coming up on the
// object's collider) calls the operation "OnMouseClick" on the components of `target`.
// While the pointer is on the object its surface takes mat[1], otherwise mat[0].
//
// The test is against this object's own colliders, so the character or another object
// standing in front of the button on screen does not swallow the tap. A press that
// began on the HUD, or on a button the HUD covers, is no tap.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace eng {
class MeshRenderer;
}

namespace LandSystem {

class MouseClick : public eng::Component {
 public:
  static constexpr const char* kOperation = "OnMouseClick";

  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::MeshRenderer> myRenderer;
  std::vector<eng::Material> mat;  // [0] normal, [1] while the pointer is on it

  static void Fields(eng::FieldList<MouseClick>& f);

  void Start() override;
  void Update() override;
  void OnDisable() override;

  bool Over() const { return over; }
  // Delivers the tap to the target.
  void Click();

 private:
  bool PointerOnMe() const;
  bool Tappable() const;
  void ShowOver(bool on);

  bool over = false;
  bool pressed = false;  // the pointer went down on this object and is still down
};

}  // namespace LandSystem
