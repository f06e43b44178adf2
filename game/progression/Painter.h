// A test bench's controls: a frame-rate readout, a slider that raises and lowers a
// ground object, and buttons that reset the scene. Lives only in the bench scene.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace game {

class Painter : public eng::Component {
 public:
  static constexpr float kGroundRest = 0.4f;  // the ground's height with the slider in the middle

  eng::Ref<eng::Text> fpsDisplay;
  eng::Ref<eng::Slider> slider;
  float range = 0.3f;               // kept for the bench's data; unused
  eng::Ref<eng::GameObject> brush;  // kept for the bench's data; unused
  eng::Ref<eng::GameObject> resetterObject;
  eng::Ref<eng::GameObject> ground;
  float delay = 0.2f;  // seconds between readout updates
  float timer = 0;
  eng::Vec3 oldPos{0};  // unused
  float multiplier = 1;

  static void Fields(eng::FieldList<Painter>& f);
  static void Methods(eng::MethodList<Painter>& m);

  void Start() override;
  void Update() override;

  // Loads the first scene of the scene list.
  void ResetScene();
  // Shows the resetter object for a moment.
  void ResetAll();
  void Create() {}

 private:
  eng::Routine Reset();
};

}  // namespace game
