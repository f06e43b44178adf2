// Canvas scaling, safe areas, anchors and nesting at the three screen shapes we ship for.
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

// Builds small element trees under the fixture's canvas and compares the rectangles they resolve
// to with numbers worked out by hand. A parameterised case runs one HUD tree on several screen
// shapes, and the plain cases look at the scale formula, point conversion, nesting and resizing.
// Rectangles are read back in canvas units, with the origin at the bottom left and y up, while
// screen insets and pixel rectangles count from the top. No frame is run here: metrics and
// rectangles are read straight after the screen or the elements change.
UiRect CanvasRect(GameObject* o) { return o->GetComponent<RectTransform>()->canvasRect(); }

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

struct ScreenCase {
  const char* name;
  int width, height;
  // Insets in screen pixels; the test divides them by the scale to get canvas units.
  float safeTop, safeBottom;
  // Screen pixels per canvas unit.
  float scale;
  Vec2 canvasSize;
};

class LayoutAtRatio : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};
class Layout : public UiTest {};

// A HUD in a safe-area panel: a top bar with a counter in its top-left corner, a button
// at the bottom centre, and a full-screen fade outside the safe area.
TEST_P(LayoutAtRatio, HudStaysInsideTheSafeArea) {
  const ScreenCase& c = GetParam();
  SetScreen(c.width, c.height, c.safeTop, c.safeBottom);
  GameObject* safe = Element(canvas, "Safe", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  safe->AddComponent<SafeArea>();
  // Anchored along the parent's top edge with a pivot at the top, so a width of 0 means the full
  // parent width and the 200 units hang downwards.
  GameObject* bar = Element(safe, "Bar", {{0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1}});
  GameObject* coins = Element(bar, "Coins", {{0, 1}, {0, 1}, {40, -40}, {300, 100}, {0, 1}});
  GameObject* play = Element(safe, "Play", {{0.5f, 0}, {0.5f, 0}, {0, 80}, {400, 160}, {0.5f, 0}});
  GameObject* fade = Element(canvas, "Fade", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});

  CanvasMetrics m = ui->metrics();
  EXPECT_NEAR(m.scale, c.scale, 1e-4f);
  ExpectNear(m.size, c.canvasSize, "canvas size");
  // Canvas y grows upwards, so the top inset is taken off the height. On the 3x4 screen 48 pixels
  // are 45 units, which puts the top edge at 1875, and the bottom edge is at 37.5.
  const float safeTop = c.canvasSize.y - c.safeTop / c.scale;
  const float safeBottom = c.safeBottom / c.scale;

  ExpectNear(CanvasRect(bar).max, {c.canvasSize.x, safeTop}, "bar top-right");
  ExpectNear(CanvasRect(bar).min, {0, safeTop - 200}, "bar bottom-left");
  // The pivot is the counter's own top-left corner, 40 below the bar's top; its height of 100 puts
  // the bottom at 140 below.
  ExpectNear(CanvasRect(coins).min, {40, safeTop - 140}, "counter bottom-left");
  ExpectNear(CanvasRect(coins).max, {340, safeTop - 40}, "counter top-right");
  ExpectNear(CanvasRect(play).min, {c.canvasSize.x / 2 - 200, safeBottom + 80}, "button bottom-left");
  ExpectNear(CanvasRect(fade).min, {0, 0}, "fade bottom-left");
  ExpectNear(CanvasRect(fade).max, c.canvasSize, "fade top-right");
  // The counter in screen pixels: below the notch, y down.
  UiRect pixels = coins->GetComponent<RectTransform>()->pixelRect();
  // The inset is already in pixels and only the 40-unit margin is scaled: on the 3x4 screen the
  // top is 48 + 42.67 = 90.67.
  ExpectNear(pixels.min, Vec2(40 * c.scale, c.safeTop + 40 * c.scale), "counter's top-left pixel");
  ExpectNear(pixels.max, Vec2(340 * c.scale, c.safeTop + 140 * c.scale), "counter's bottom-right pixel");
}

// The expected scale is the smaller of width / 1080 and height / 1920. The 3x4 screen has ratios
// of 1.422 and 1.067, so height decides and the canvas becomes 1440 wide. Test name suffixes may
// hold only letters, digits and underscores, hence "9x19_5".
INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtRatio,
                         ::testing::Values(ScreenCase{"9x16", 1080, 1920, 0, 0, 1, {1080, 1920}},
                                           ScreenCase{"9x19_5", 1080, 2340, 132, 102, 1, {1080, 2340}},
                                           ScreenCase{"3x4", 1536, 2048, 48, 40, 2048.0f / 1920, {1440, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, MatchWidthOrHeightBlendsInLogSpace) {
  Screen s;
  s.width = 1080;
  s.height = 2340;
  EXPECT_NEAR(ComputeCanvasMetrics(s, {{1080, 1920}, CanvasScaleMode::MatchWidthOrHeight, 0}).scale, 1, 1e-5f);
  EXPECT_NEAR(ComputeCanvasMetrics(s, {{1080, 1920}, CanvasScaleMode::MatchWidthOrHeight, 1}).scale, 2340.0f / 1920,
              1e-5f);
  // The ratios are 1 and 1.21875. Halfway in log space is their geometric mean, about 1.1040; a
  // linear blend would give 1.1094, well outside the tolerance.
  EXPECT_NEAR(ComputeCanvasMetrics(s, {{1080, 1920}, CanvasScaleMode::MatchWidthOrHeight, 0.5f}).scale,
              std::sqrt(2340.0f / 1920), 1e-5f);
}

TEST_F(Layout, PixelAndCanvasPointsRoundTripWithYFlipped) {
  SetScreen(1536, 2048);
  CanvasMetrics m = ui->metrics();
  ExpectNear(m.PixelToCanvas({0, 2048}), {0, 0}, "bottom-left pixel is the canvas origin");
  ExpectNear(m.PixelToCanvas({1536, 0}), m.size, "top-right pixel is the canvas's far corner");
  ExpectNear(m.CanvasToPixel(m.PixelToCanvas({321, 654})), {321, 654}, "round trip");
}

TEST_F(Layout, NestedStretchAndTransformScaleAboutThePivot) {
  // The panel's centre is (540 + 100, 960), and its default pivot is that centre.
  GameObject* panel = Element(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200}});
  // With stretched anchors the size is added to the parent's: 400 - 20 by 200 - 20 gives 380 by
  // 180, or 190 and 90 either side of the centre.
  GameObject* inner = Element(panel, "Inner", {{0, 0}, {1, 1}, {0, 0}, {-20, -20}});
  ExpectNear(CanvasRect(inner).min, {540 + 100 - 190, 960 - 90}, "inset by 10 on each side");
  ExpectNear(CanvasRect(inner).max, {540 + 100 + 190, 960 + 90}, "inset by 10 on each side");

  panel->transform().SetLocalScale({2, 2, 1});  // an Animator's pulse
  ExpectNear(CanvasRect(inner).min, {640 - 380, 960 - 180}, "children grow with the parent");
  // The doubled 760 by 360 rectangle turns a quarter, so its half extents swap from 380 and 180 to
  // 180 and 380.
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  ExpectNear(CanvasRect(inner).min, {640 - 180, 960 - 380}, "and turn with it");
  panel->transform().SetLocalEulerAngles({0, 0, 0});
  ExpectNear(panel->GetComponent<RectTransform>()->pivotOnCanvas(), {640, 960}, "the pivot stays put");
}

TEST_F(Layout, MovingAndResizingKeepTheAnchors) {
  GameObject* base = Element(canvas, "Base", {{0.2f, 0.1f}, {0.2f, 0.1f}, {0, 0}, {100, 100}});
  auto* rt = base->GetComponent<RectTransform>();
  // The anchor point is (0.2 * 1080, 0.1 * 1920) = (216, 192), so reaching (700, 300) takes an
  // anchored position of (484, 108).
  rt->SetPivotOnCanvas({700, 300});
  ExpectNear(rt->pivotOnCanvas(), {700, 300}, "pivot lands on the point");
  ExpectNear(rt->anchoredPosition, {700 - 216, 300 - 192}, "offset from the anchor point");
  rt->SetSize({250, 250});
  ExpectNear(rt->size(), {250, 250}, "size");
  ExpectNear(rt->anchorMin, {0.2f, 0.1f}, "anchors unchanged");

  // The anchors span the canvas width but not its height, so SetSize must subtract 1080 from x
  // only: a width of 500 is stored as -580, a height of 80 as 80.
  GameObject* stretched = Element(canvas, "Stretched", {{0, 0}, {1, 0}, {0, 0}, {0, 50}});
  stretched->GetComponent<RectTransform>()->SetSize({500, 80});
  ExpectNear(stretched->GetComponent<RectTransform>()->sizeDelta, {500 - 1080, 80}, "stretched width");
}

}  // namespace
}  // namespace uitest
