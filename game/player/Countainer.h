// The display of a container: the character's on its back, and each robot's and idle
// machine's. A filler grows with the load, fill bars follow it, an animation pulses
// (or shows full) on every change, and the filler flashes white when the load grows
// and green when it shrinks.
#pragma once
#include <vector>

#include "engine/core/Gradient.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace eng {
class Animator;
class Image;
class MeshRenderer;
}  // namespace eng

namespace PlayerSystem {

class Countainer : public eng::Component {
 public:
  eng::Ref<eng::Transform> scaler;  // the filler whose height shows the load
  eng::Ref<eng::MeshRenderer> fillerRenderer;
  std::vector<eng::Ref<eng::Image>> fillBar;  // the first one is also the mouth
  eng::Gradient fillGradient;                 // filler colour by load fraction
  float emission = 0.5f;                      // share of that colour glowing at rest
  eng::Ref<eng::Animator> anim;               // "Full" or "Pulse" on every change
  eng::Ref<eng::Animator> mainAnim;           // "Feedback" on every flash

  static void Fields(eng::FieldList<Countainer>& f);

  // Shows a load of amount out of max. The filler's height runs from 0 to 100.
  void SetCountainer(int amount, int max);
  // The container's mouth, where pieces fly in: the first fill bar, else the container.
  eng::Vec3 Head() const;
  // The flash of a grown load, without a change (a capacity upgrade).
  void Feedback();

  float Size() const { return size; }
  int PrevoiousAmount() const { return prevoiousAmount; }

 private:
  void Flash(bool up);
  eng::Routine FeedbackRoutine(bool up);

  int prevoiousAmount = 0;
  float size = 0;
};

}  // namespace PlayerSystem
