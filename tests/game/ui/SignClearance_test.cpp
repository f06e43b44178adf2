// World texts (hint and station signs, pad names, machine and build counters, zone
// titles, gate labels) and the HUD's title band, on the phone shapes the game is played
// on, on every island: with the camera over each spot of the island, a text that reaches
// up under the band is not drawn.
#include <gtest/gtest.h>

#include "engine/render/TextLabel.h"
#include "tests/support/IslandView.h"

namespace {

class Signs : public ::testing::TestWithParam<const char*> {};

TEST_P(Signs, AreNeverDrawnUnderTheHudBand) {
  for (const test_support::Shape& shape : test_support::kPhoneShapes) {
    SCOPED_TRACE(shape.name);
    test_support::IslandView view(shape, GetParam());
    ASSERT_TRUE(view.Ready());
    const float band = test_support::HudBandBottom(view.scene());
    ASSERT_GT(band, 0.05f * shape.height);
    int drawnBelow = 0, underBand = 0;
    for (float x = -16; x <= 16; x += 2)
      for (float z = -16; z <= 40; z += 2) {
        view.rig->transform().SetPosition({x, 0, z});
        view.engine.Frame(1.0f / 60);  // two frames: the signs turn and are checked after the camera moved
        view.engine.Frame(1.0f / 60);
        // Disabled labels too: the clearance turns the renderers off, not the objects.
        for (eng::TextLabel* text : view.scene().FindObjectsOfType<eng::TextLabel>(true)) {
          const eng::Transform* sign = text->transform().parent();
          if (!sign || text->text.empty()) continue;
          if (!text->gameObject().activeInHierarchy()) continue;  // a hint not shown yet
          const eng::Transform& t = text->transform();
          const eng::Vec3 middle = view.camera->WorldToScreenPoint(t.position());
          if (middle.z <= 0 || middle.x < 0 || middle.x > shape.width || middle.y > shape.height) continue;
          const eng::Vec3 up = text->faceCamera ? view.camera->transform().up() : t.up();
          const float top = view.camera->WorldToScreenPoint(t.position() + up * (text->size * 0.5f)).y;
          if (top >= band) {
            drawnBelow += text->enabled() ? 1 : 0;
            continue;
          }
          ++underBand;
          EXPECT_FALSE(text->enabled()) << sign->gameObject().name() << " '" << text->text << "' drawn " << band - top
                                        << " px under the band with the camera over " << x << ", " << z;
        }
      }
    EXPECT_GT(drawnBelow, 0) << "signs below the band are drawn";
    EXPECT_GT(underBand, 0) << "some spot brings a sign up to the band";
  }
}

INSTANTIATE_TEST_SUITE_P(Islands, Signs,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"));

}  // namespace
