// The engine's modules and the game's components, installed as the game's set-up does,
// for tests that run real prefabs and levels without the program around them.
#pragma once
#include "engine/anim/AnimModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/StringTable.h"
#include "engine/ui/UiModule.h"
#include "game/Game.h"

namespace test_support {

// The game's texts, for tests whose components phrase them without an asset library.
inline eng::StringTable& ProvideStrings(eng::Engine& engine) {
  return engine.Provide(std::make_shared<eng::StringTable>(eng::StringTable::FromFile("assets/text/en.json")));
}

inline void InstallGameModules(eng::Engine& engine) {
  eng::InstallPhysics(engine);
  eng::InstallRender(engine);
  eng::InstallAnim(engine);
  eng::InstallUi(engine);
  game::RegisterGameComponents(engine.registry());
  ProvideStrings(engine);
}

}  // namespace test_support
