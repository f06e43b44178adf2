// The character's tools: which one it holds, the flight of a picked tool into the
// hands, and whether the held tool shows in the hands (while vacuuming) or stowed on
// the back. Three seconds into the level it hands the character its first tool.
#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class Animator;
}

namespace PlayerSystem {

class Player;

class PlayerMachineManager : public eng::Component {
 public:
  static constexpr float kAutoPickDelay = 3;

  std::vector<eng::Ref<eng::GameObject>> tools;         // in-hand models, by tool kind
  std::vector<eng::Ref<eng::Animator>> toolsAnim;       // their animators, by tool kind
  std::vector<eng::Ref<eng::Animator>> toolsAnimZapas;  // the stowed copies', by tool kind
  std::vector<eng::Ref<eng::Transform>> toolTargets;    // hand points, by tool kind
  eng::Ref<eng::Transform> toolNullTrans;               // where an automatic pick flies from
  eng::Ref<eng::GameObject> countainer;                 // the container on the back
  eng::Curve collectToolCurve;                          // height over the flight into the hands
  bool m_canAutoPickVacume = true;
  bool m_canAutoPickSweeper = false;

  static void Fields(eng::FieldList<PlayerMachineManager>& f);

  void Start() override;
  void Update() override;

  // The in-hand model of the current tool.
  eng::GameObject* Tool() const { return ModelOf(tools); }
  eng::GameObject* Countainer() const { return countainer.get(); }
  bool WithTool() const { return withTool; }
  game::ToolKind Current() const { return static_cast<game::ToolKind>(current); }

  // The stowed copy of the current tool answers an upgrade.
  void Feedback();
  void OnPickTool(game::ToolKind kind, eng::GameObject* from, bool picked);

 private:
  eng::Routine Begin();
  eng::Routine CollectTool(eng::Ref<eng::GameObject> from);
  void HideAll();
  template <class T>
  T* ModelOf(const std::vector<eng::Ref<T>>& list) const {
    return current >= 0 && static_cast<size_t>(current) < list.size() ? list[current].get() : nullptr;
  }

  eng::Ref<Player> player;
  bool withTool = false;
  int current = 0;
  eng::RoutineHandle flyIn;
};

}  // namespace PlayerSystem
