// The machine of a brick station: counts the trash delivered to it (UnloadTrash), turns
// one trash into a brick every 0.8 seconds and piles the bricks on two stacks that take
// turns. The player's brick carrier takes the ready bricks, newest first.
//
// Its trigger volume, tagged "BrickMachine", sits on the machine's own object so contact
// handling finds the machine from it.
#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class TextLabel;
}

namespace game {

class BrickMachine : public eng::Component {
 public:
  static constexpr float kMakeStep = 0.8f;  // seconds per brick
  static constexpr float kFallRate = 5;     // a new brick's fall lasts a fifth of a second

  float space = 0.5f;                      // height step of the stacks
  eng::Ref<eng::TextLabel> creatingTexts;  // trash waiting to become bricks
  eng::Ref<eng::TextLabel> readyTexts;     // bricks ready
  int trashes = 0;
  std::vector<eng::Ref<eng::Transform>> brickPoints;  // bases of the two stacks
  eng::Ref<eng::Transform> brickCreatePos;            // where a new brick pops out
  eng::Curve brickCreateCurve;                        // extra height over the fall
  eng::Ref<eng::GameObject> brickSample;
  int switcher = 0;                               // stack of the next brick
  std::vector<eng::Ref<eng::GameObject>> bricks;  // ready, oldest first

  static void Fields(eng::FieldList<BrickMachine>& f);

  void Start() override;

  int BricksCount() const { return static_cast<int>(bricks.size()); }
  int TrashesWaiting() const { return trashes; }
  // The newest ready brick, now the caller's; nullptr when there is none.
  eng::GameObject* GetBrick();
  // Handler of UnloadTrash: one more trash to turn into a brick.
  void GetTrash();

 private:
  void CheckLevelData();
  void UpdateTexts();
  eng::Vec3 StackBase(int stack) const;
  void MakeBrick();
  eng::Routine MakeBricks();
  eng::Routine BrickFall(eng::Ref<eng::GameObject> brick);
};

}  // namespace game
