// A level world for the pieces' tests: physics, rendering and the game's components,
// with the real piece templates from the assets folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/pieces/Piece.h"

namespace pieces_test {

inline constexpr float kFrame = 0.125f;  // a binary fraction, so summed frame times stay exact

struct PiecesWorld : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;

  PiecesWorld() {
    eng::InstallPhysics(engine);
    eng::InstallRender(engine);
    game::RegisterGameComponents(engine.registry());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
  }

  eng::Scene& scene() { return engine.activeScene(); }
  // {"objects": [...]} into the running level.
  void Load(const std::string& objects) {
    eng::LoadSceneText(scene(), "{\"objects\": [" + objects + "]}", "test level", *assets);
  }
  // A live copy of a piece template, not yet placed.
  game::Piece& Make(const std::string& prefab, eng::Vec3 at = eng::vec3::Zero) {
    eng::GameObject* copy = scene().Instantiate(*assets->Prefab("prefabs/pieces/" + prefab + ".json"));
    copy->transform().SetPosition(at);
    return *copy->GetComponent<game::Piece>();
  }
  void Run(float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds; t += dt) engine.Frame(dt);
  }
};

}  // namespace pieces_test
