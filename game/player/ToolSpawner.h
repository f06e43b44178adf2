// A tool lying in the level, inside a trigger volume tagged "Tool". It shows the model
// of its kind; walking into it hands that tool to the character, which flies in from
// the model shown here.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace PlayerSystem {

class ToolSpawner : public eng::Component {
 public:
  game::ToolKind toolKind = game::ToolKind::Vacume;
  std::vector<eng::Ref<eng::GameObject>> tools;  // one model per tool kind

  static void Fields(eng::FieldList<ToolSpawner>& f) {
    TIDY_FIELD(f, toolKind);
    TIDY_FIELD(f, tools);
  }

  void Start() override;

  game::ToolKind ToolKind() const { return toolKind; }
  // The model shown; nullptr until started, or when no model is given for the kind.
  eng::GameObject* ToolObj() const { return toolObj.get(); }

 private:
  eng::Ref<eng::GameObject> toolObj;
};

}  // namespace PlayerSystem
