// Frame time as the game sees it.
#pragma once
#include <cstdint>

namespace eng {

struct Time {
  float deltaTime = 0;  // scaled; the physics step's duration inside fixed updates
  float unscaledDeltaTime = 0;
  float time = 0;  // scaled game time since the run started
  float unscaledTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;  // game time physics has reached
  int64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

}  // namespace eng
