// The GPU work counted on the CPU: a camera looking straight down at slabs wider than
// its view, so each layer covers the screen exactly once.
#include "engine/render/DrawCost.h"

#include "RenderFixture.h"

using namespace rendertest;

namespace {

struct DrawCostFixture : RenderFixture {
  static constexpr int kWidth = 90, kHeight = 160;
  void SetUp() override {
    RenderFixture::SetUp();
    engine.screen().width = kWidth;
    engine.screen().height = kHeight;
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().LookAt({0, 0, 0.001f});
  }
  MeshRenderer* Slab(float y, bool doubleSided = false) {
    MeshRenderer* r = AddPiece("box", {0, y, 0});
    MeshSpec spec;
    spec.size = {400, 0.1f, 400};
    r->SetMesh(spec);
    r->doubleSided = doubleSided;
    return r;
  }
  DrawCost Measure() {
    Frame();
    return MeasureDrawCost(*renderer, kWidth, kHeight);
  }
};

TEST_F(DrawCostFixture, EachLayerOverTheWholeViewIsOneScreenOfFragments) {
  Slab(0);
  DrawCost c = Measure();
  EXPECT_EQ(c.vertices, 36) << "a box's indices";
  EXPECT_NEAR(c.overdraw, 1.0, 1e-3) << "the top face, clipped to the view; the sides are out of it";
  EXPECT_NEAR(static_cast<double>(c.fragments), kWidth * kHeight, 2);

  Slab(-1);  // hidden under the first, shaded all the same
  c = Measure();
  EXPECT_EQ(c.vertices, 72);
  EXPECT_NEAR(c.overdraw, 2.0, 1e-3);
}

TEST_F(DrawCostFixture, BackFacesCountOnlyWhenTheyAreDrawn) {
  Slab(0, true);
  EXPECT_NEAR(Measure().overdraw, 2.0, 1e-3) << "both sides drawn: the top and, through it, the bottom";
}

TEST_F(DrawCostFixture, SomethingSmallCoversItsShareAndNothingOutOfViewCounts) {
  AddPiece("box", {0, 0, 0});  // a unit box 10 m below a 60 degree view: about 1/40 of it
  DrawCost c = Measure();
  EXPECT_GT(c.overdraw, 0.005);
  EXPECT_LT(c.overdraw, 0.1);
  AddPiece("box", {0, 20, 0});  // behind the camera
  renderer->culling = false;    // drawn all the same: its vertices run, no pixel is shaded
  const DrawCost behind = Measure();
  EXPECT_EQ(behind.vertices, 72);
  EXPECT_NEAR(behind.overdraw, c.overdraw, 1e-9);
}

TEST_F(DrawCostFixture, OverlayQuadsCountTheirPixelsOnScreen) {
  renderer->overlay().Clear();
  Frame();
  OverlayQuad q;
  q.corners[0] = {-10, 0};  // half of its 20 x 40 pixels hang off the left edge
  q.corners[1] = {10, 0};
  q.corners[2] = {10, 40};
  q.corners[3] = {-10, 40};
  renderer->overlay().Add(q);
  const DrawCost c = MeasureDrawCost(*renderer, kWidth, kHeight);
  EXPECT_EQ(c.vertices, 6);
  EXPECT_NEAR(static_cast<double>(c.fragments), 400, 1);
  EXPECT_EQ(c.overlayFragments, c.fragments);
}

}  // namespace
