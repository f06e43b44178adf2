// The start-up scene's one component: prepares the service managers, then loads the
// level the save data points to.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/core/SDKManager.h"

namespace Quillfern::Initializer {

class Initialize : public eng::Component {
 public:
  static constexpr int kFrameRate = 60;
  static constexpr float kLoadDelay = 0.1f;

  // Initialised in this order.
  std::vector<eng::Ref<Managers::SDKManager>> managers;

  static void Fields(eng::FieldList<Initialize>& f) { TIDY_FIELD(f, managers); }

  void Start() override;
  // The scene start-up loads for a saved level counter.
  static int FirstScene(eng::Engine& engine);

 private:
  eng::Routine LoadLevel();
};

}  // namespace Quillfern::Initializer
