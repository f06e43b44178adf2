// The player character's main component. Only the members the game frame needs so far
// (the reference record and the vacuuming state); collecting and unloading come with
// their subsystem.
#pragma once
#include "engine/core/Reflect.h"
#include "game/frame/REF.h"

namespace PlayerSystem {

class Player : public eng::Component {
 public:
  REF reference;
  bool vacuming = false;

  static void Fields(eng::FieldList<Player>& f) { f("reference", &Player::reference); }

  // While pieces are being drawn in; the character walks slower then.
  bool Vacuming() const { return vacuming; }

  // The container's and the tool's answer to an upgrade; they come with the player.
  void FeedbackCountainer() {}
  void FeedbackTool() {}
};

}  // namespace PlayerSystem
