// The engine's modules and the game's components, installed as the game's set-up does,
// for tests that run real prefabs and levels without the program around them.
#pragma once
#include "engine/anim/AnimModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/Game.h"

namespace test_support {

inline void InstallGameModules(eng::Engine& engine) {
  eng::InstallPhysics(engine);
  eng::InstallRender(engine);
  eng::InstallAnim(engine);
  eng::InstallUi(engine);
  game::RegisterGameComponents(engine.registry());
}

}  // namespace test_support
