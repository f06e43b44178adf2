// A shipped island loaded on a phone-shaped screen, with its camera rig held still so a
// test can put the camera over any spot, and the HUD's title band measured: for tests of
// what the player can read in the world around the HUD.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollow.h"
#include "tests/support/GameModules.h"

namespace test_support {

struct Shape {
  int width, height;
  const char* name;
};
inline constexpr Shape kPhoneShapes[] = {{1080, 1920, "9:16"}, {1080, 2340, "9:19.5"}, {1536, 2048, "3:4"}};

// The lowest pixel row the band covers (the counters, the level title, the progress bar
// or the stars), of the parts shown.
inline float HudBandBottom(eng::Scene& scene) {
  float bottom = 0;
  for (const char* path : {"Hud/Safe/Counters", "Hud/Safe/Info/TitleHolder", "Hud/Safe/Info/LevelTitle",
                           "Hud/Safe/Info/Present", "Hud/Safe/Info/StarsPanel"}) {
    eng::GameObject* o = scene.Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (o && o->activeInHierarchy())
      bottom = std::max(bottom, o->GetComponent<eng::RectTransform>()->pixelRect().max.y);
  }
  return bottom;
}

struct IslandView {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  game::CameraFollow* rig = nullptr;
  const eng::Camera* camera = nullptr;

  // `level` names a scene file of assets/scenes; one frame is run, so all has started.
  // With `holdRig` false the rig keeps following the player.
  IslandView(const Shape& shape, const std::string& level, bool holdRig = true) {
    InstallGameModules(engine);
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    engine.screen().width = shape.width;
    engine.screen().height = shape.height;
    eng::LoadSceneFile(engine.activeScene(), "assets/scenes/" + level + ".json", *assets);
    engine.Frame(1.0f / 60);
    rig = scene().FindObjectOfType<game::CameraFollow>();
    camera = eng::MainCamera(engine);
    if (rig && holdRig) rig->SetEnabled(false);  // the camera rests where it is put
  }

  eng::Scene& scene() { return engine.activeScene(); }
  bool Ready() const { return rig && camera; }
};

}  // namespace test_support
