// A small scene built in code: coloured boxes on a ground plane under a sun, seen from
// a camera above and behind. Platforms show it when the game has no scenes to load,
// and the smoke tests use it to check that the picture reaches the screen.
// The piece field measures frame time against the number of instanced pieces.
#pragma once
#include "engine/core/Scene.h"

namespace eng {

void BuildTestScene(Scene& scene);
// The benchmark scene: count pieces of three shapes in a square field, all in view.
void BuildPieceField(Scene& scene, int count);

}  // namespace eng
