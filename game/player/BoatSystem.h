// The boat at the pier. The pier's "Port" trigger volume sits on this object; the ride
// itself is the character's (PlayerLocomotion's boat routine), which reads the points
// here and moves only the boat: the object carrying `boatAnim` (without one, this
// object). The boat, tool and container points are expected to ride on the boat.
//
// prefabs/pier/Pier.json faces the sea along +z: its deck runs from the shore at local
// z = 0 out to z = 7.2 with its top at y = 0 (flush with the island's ground), the port
// volume covers the deck's far end and the boat waits beyond it. Keep 20 units of open
// water ahead of the boat, which sails that far along +z.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng

namespace PlayerSystem {

class BoatSystem : public eng::Component {
 public:
  eng::Ref<eng::Transform> boatPoint;                   // the character's place; the tool model is attached here too
  eng::Ref<eng::Transform> toolPoint;                   // where the tool model flies to
  eng::Ref<eng::Transform> countainerPoint;             // where the container flies to and stays
  eng::Ref<eng::Animator> boatAnim;                     // its object is the boat that sails
  std::vector<eng::Ref<eng::ParticleSystem>> foamWave;  // played when the boat sets off
  eng::Ref<eng::ParticleSystem> ripple;                 // played when the character lands

  static void Fields(eng::FieldList<BoatSystem>& f);

  eng::Transform* BoatPoint() const { return boatPoint.get(); }
  eng::Transform* ToolPoint() const { return toolPoint.get(); }
  eng::Transform* CountainerPoint() const { return countainerPoint.get(); }
  eng::Animator* BoatAnim() const { return boatAnim.get(); }

  void PlayWaves();
  // The landing: the ripple plays and the boat dips ("Ripple").
  void Ripple();
};

}  // namespace PlayerSystem
