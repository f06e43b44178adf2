// The main camera: projection to the screen and back, rays through screen points, and
// which camera counts as the main one.
#include "RenderFixture.h"

using namespace rendertest;

namespace {
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::length(a - b) < eps; }
}  // namespace

TEST_F(RenderFixture, WorldToScreenAndBackIsTheSamePoint) {
  const Vec3 points[] = {{0, 0, 0}, {3, 0, 2}, {-4, 1, -3}, {0.5f, 2, 6}, {10, 0, 20}};
  for (Vec3 p : points) {
    Vec3 s = camera->WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0) << "in front of the camera";
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(s), p)) << p.x << "," << p.y << "," << p.z;
    Ray r = camera->ScreenPointToRay({s.x, s.y});
    float along = glm::dot(p - r.origin, r.direction);
    EXPECT_TRUE(Near(r.GetPoint(along), p)) << "the ray through the pixel passes through the point";
  }
}

TEST_F(RenderFixture, ScreenPointsArePixelsFromTheTopLeft) {
  // The camera looks at the origin: it lands in the middle of the screen.
  Vec3 mid = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(mid.x, 540, 0.01f);
  EXPECT_NEAR(mid.y, 960, 0.01f);
  EXPECT_NEAR(mid.z, std::sqrt(14.0f * 14 + 10 * 10), 1e-3f);
  // +x is to the right; farther away (+z here) is higher on the screen, y down.
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 540);
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, 3}).y, 960);
  // Behind the camera the depth is negative.
  EXPECT_LT(camera->WorldToScreenPoint({0, 20, -20}).z, 0);
  // The top edge of the screen is half the field of view above the view axis.
  Ray top = camera->ScreenPointToRay({540, 0});
  float angle = glm::degrees(std::acos(glm::dot(top.direction, camera->transform().forward())));
  EXPECT_NEAR(angle, camera->fieldOfView / 2, 1e-2f);
}

TEST_F(RenderFixture, TheTaggedOrFlaggedCameraIsMain) {
  GameObject* other = scene().CreateObject("Other");
  Camera* second = other->AddComponent<Camera>();
  EXPECT_EQ(MainCamera(engine), camera) << "tagged MainCamera";
  second->isMain = true;
  EXPECT_EQ(MainCamera(engine), second);
  other->SetActive(false);
  EXPECT_EQ(MainCamera(engine), camera);
  camera->gameObject().SetActive(false);
  EXPECT_EQ(MainCamera(engine), nullptr);
  Frame();
  EXPECT_FALSE(renderer->drawList().hasCamera);
}

// A tall phone sees as much across as a 9:16 one: the view widens, a wider screen is
// left as it is, and the projection and the rays through pixels agree.
TEST_F(RenderFixture, AMinimumAspectKeepsTheWidthOnTallScreens) {
  camera->minAspect = 9.0f / 16;
  const Vec3 side{4, 0, 0};
  const float at916 = camera->WorldToScreenPoint(side).x / 1080;
  struct Case {
    int width, height;
    bool widened;
  } cases[] = {{1080, 1920, false}, {1080, 2340, true}, {1170, 2532, true}, {1536, 2048, false}};
  for (const Case& c : cases) {
    engine.screen().width = c.width;
    engine.screen().height = c.height;
    const float across = camera->WorldToScreenPoint(side).x / static_cast<float>(c.width);
    EXPECT_NEAR(across, at916, c.widened ? 1e-3f : 1.0f) << c.width << "x" << c.height;
    EXPECT_EQ(camera->verticalFieldOfView() > camera->fieldOfView, c.widened) << c.width << "x" << c.height;
    const Vec3 s = camera->WorldToScreenPoint(side);
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(s), side)) << c.width << "x" << c.height;
  }
}
