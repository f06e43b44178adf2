// Gate price labels and the HUD's title band (the counters, the level title, the
// progress bar and the stars), on the phone shapes the game is played on, on every
// island: with the player come up to a gate, where its panel opens, the gate's label is
// seen whole below the band; from farther off it is either below the band or not drawn,
// never drawn under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollow.h"
#include "game/progression/GateSystem.h"
#include "game/ui/HudClearance.h"
#include "tests/support/IslandView.h"

namespace {

// Where the player stands on entering the gate's volume from the near side.
eng::Vec3 GateFront(const game::GateSystem& gate) {
  const eng::Transform& t = gate.transform();
  float front = -1.5f;
  if (const auto* box = gate.gameObject().GetComponent<eng::BoxCollider>())
    front = box->center.z - box->size.z * 0.5f - 0.3f;
  return t.TransformPoint({0, 0, front});
}

// The label's top edge on screen, in pixels from the top: its backing card's upper corners.
float LabelTop(const eng::Camera& camera, const game::GateSystem& gate) {
  const eng::Transform& label = *gate.lable;
  float top = 1e9f;
  for (float x : {-1.3f, 1.3f}) top = std::min(top, camera.WorldToScreenPoint(label.TransformPoint({x, 0.55f, 0})).y);
  return top;
}

// Every picture and text of the label is drawn.
bool Drawn(const game::GateSystem& gate) {
  for (eng::Component* c : gate.lable->gameObject().GetComponentsInChildren<eng::Component>())
    if ((dynamic_cast<eng::SpriteRenderer*>(c) || dynamic_cast<eng::TextLabel*>(c)) && !c->enabled()) return false;
  return true;
}

class GateLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(GateLabels, AreNeverDrawnUnderTheHudBand) {
  for (const test_support::Shape& shape : test_support::kPhoneShapes) {
    SCOPED_TRACE(shape.name);
    test_support::IslandView view(shape, GetParam());
    ASSERT_TRUE(view.Ready());
    eng::Engine& engine = view.engine;
    eng::Scene& scene = view.scene();
    game::CameraFollow* rig = view.rig;
    const eng::Camera* camera = view.camera;
    int gates = 0;
    // The band alone: a hint card on show covers labels too, and hides them as well.
    if (eng::GameObject* hints = scene.Find("Tutorial")) hints->SetActive(false);
    // With the progress bar, then with the taller stars in its place (a build island
    // past its target gate).
    for (bool stars : {false, true}) {
      scene.Find("Hud/Safe/Info/Present")->SetActive(!stars);
      scene.Find("Hud/Safe/Info/StarsPanel")->SetActive(stars);
      const float band = test_support::HudBandBottom(scene);
      ASSERT_GT(band, 0.05f * shape.height);
      for (game::GateSystem* gate : scene.FindObjectsOfType<game::GateSystem>()) {
        if (!gate->lable || !gate->lable->gameObject().GetComponent<game::HudClearance>()) continue;
        SCOPED_TRACE(gate->name() + (stars ? " with the stars" : ""));
        ++gates;
        // Walking up to the gate: the label comes down the screen.
        for (float back : {12.0f, 8.0f, 4.0f, 0.0f}) {
          rig->transform().SetPosition(GateFront(*gate) - eng::Vec3(0, 0, back));
          engine.Frame(1.0f / 60);
          const float top = LabelTop(*camera, *gate);
          if (back == 0) {
            EXPECT_GT(top, band) << "at the gate the label starts " << band - top << " px under the band";
            EXPECT_TRUE(Drawn(*gate)) << "at the gate the label is seen";
          } else if (top < band) {
            EXPECT_FALSE(Drawn(*gate)) << back << " units off the label is drawn under the band";
          }
        }
      }
    }
    EXPECT_GT(gates, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Islands, GateLabels,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"));

}  // namespace
