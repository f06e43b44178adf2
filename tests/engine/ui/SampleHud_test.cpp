// The sample HUD scene (SampleHud.json, also used for screenshots) laid out at the three
// screen shapes: everything in the safe panel stays on screen and clear of the notch,
// and the counters never run into each other.
#include "engine/scene/SceneLoader.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

// Loads a complete HUD from a scene file on several screen shapes and checks the resulting
// rectangles against the safe area and against each other. The screen is set before the scene is
// loaded, and the rectangles are then read in canvas units without running a frame. Elements are
// found by their path in the file, so renaming one there means changing it here.
struct Shape {
  const char* name;
  int width, height;
  float safeTop, safeBottom;
};

class SampleHud : public UiTest, public ::testing::WithParamInterface<Shape> {};

UiRect OnCanvas(const GameObject& o) { return o.GetComponent<RectTransform>()->canvasRect(); }

bool Overlap(const UiRect& a, const UiRect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
  // at x = 100 and one starting there are fine.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_P(SampleHud, FitsTheSafeArea) {
  const Shape& s = GetParam();
  SetScreen(s.width, s.height, s.safeTop, s.safeBottom);
  AssetLibrary assets(engine, "assets");
  // Lookups below go through this scene, not through the canvas the fixture made.
  Scene& scene = engine.NewScene("Hud");
  LoadSceneFile(scene, "tests/engine/ui/SampleHud.json", assets);
  // Stops here on a failed load, as the lookups below dereference what they find.
  ASSERT_EQ(engine.log().Count(LogLevel::Error), 0);

  // In canvas units like canvasRect, so the two compare directly; the slack only absorbs rounding.
  const UiRect safe = ui->metrics().safe;
  const float slack = 0.01f;
  int checked = 0;
  for (RectTransform* rt : scene.Find("Canvas/Safe")->GetComponentsInChildren<RectTransform>()) {
    UiRect r = rt->canvasRect();
    EXPECT_GE(r.min.x, safe.min.x - slack) << rt->name();
    EXPECT_GE(r.min.y, safe.min.y - slack) << rt->name();
    EXPECT_LE(r.max.x, safe.max.x + slack) << rt->name();
    EXPECT_LE(r.max.y, safe.max.y + slack) << rt->name();
    ++checked;
  }
  // Guards against a pass that means nothing: a loop over a few elements or none would succeed
  // too.
  EXPECT_GT(checked, 20);
  const char* counters[] = {"Gold", "Trashes", "Bricks"};
  // Starting j after i visits each pair once: 0-1, 0-2 and 1-2.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      EXPECT_FALSE(Overlap(OnCanvas(*scene.Find(std::string("Canvas/Safe/TopBar/") + counters[i])),
                           OnCanvas(*scene.Find(std::string("Canvas/Safe/TopBar/") + counters[j]))));
  EXPECT_FALSE(Overlap(OnCanvas(*scene.Find("Canvas/Safe/Stars")), OnCanvas(*scene.Find("Canvas/Safe/UpgradePanel"))));
}

INSTANTIATE_TEST_SUITE_P(Screens, SampleHud,
                         ::testing::Values(Shape{"9x16", 1080, 1920, 0, 0}, Shape{"9x19_5", 1080, 2340, 132, 102},
                                           Shape{"3x4", 1536, 2048, 48, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
