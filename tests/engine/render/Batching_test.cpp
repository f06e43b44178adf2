// Instanced batching: draw calls stay fixed however many pieces there are.
#include "RenderFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/SpriteRenderer.h"

using namespace rendertest;

TEST_F(RenderFixture, TenThousandPiecesOfThreeKindsAreThreeDrawCalls) {
  const char* kinds[] = {"sphere", "roundedBox", "cylinder"};
  for (int i = 0; i < 10000; ++i) {
    Color c(i % 7 / 7.0f, i % 5 / 5.0f, i % 3 / 3.0f);  // every piece its own colour
    // A 5 x 5 patch around the origin, all in view.
    AddPiece(kinds[i % 3], {static_cast<float>(i % 100) * 0.05f - 2.5f, 0, static_cast<float>(i / 100) * 0.05f - 2.5f}, c);
  }
  RenderStats s = Frame();
  EXPECT_EQ(s.culled, 0);
  EXPECT_EQ(s.sceneDrawCalls, 3);
  EXPECT_EQ(s.instances, 10000);
  int64_t triangles = 0;
  for (const DrawBatch& b : renderer->drawList().batches)
    triangles += static_cast<int64_t>(renderer->meshes().Get(b.mesh).triangleCount()) * b.instanceCount;
  EXPECT_EQ(s.triangles, triangles);
  EXPECT_GT(s.triangles, 10000);

  // Each instance carries its own renderer's colour and matrix.
  const DrawList& list = renderer->drawList();
  for (const DrawBatch& b : list.batches) {
    EXPECT_EQ(b.pass, DrawPass::Opaque);
    EXPECT_GT(b.instanceCount, 3000u);
  }
  EXPECT_EQ(list.instances.size(), 10000u);
}

TEST_F(RenderFixture, DisabledAndRemovedPiecesLeaveTheBatchesAndShadowsShareOneCall) {
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 100; ++i) {
    pieces.push_back(AddPiece(i % 2 ? "box" : "sphere", {static_cast<float>(i) * 0.05f, 0, 0}));
    pieces.back()->gameObject().AddComponent<BlobShadow>();
  }
  RenderStats s = Frame();
  EXPECT_EQ(s.sceneDrawCalls, 3) << "two meshes and the shadows";
  EXPECT_EQ(s.instances, 200);

  for (int i = 0; i < 10; ++i) pieces[static_cast<size_t>(i)]->gameObject().SetActive(false);
  pieces[20]->SetEnabled(false);
  scene().Destroy(&pieces[30]->gameObject());
  s = Frame();
  s = Frame();  // the removal lands at the end of the first frame
  EXPECT_EQ(s.instances, 200 - 10 * 2 - 1 - 2);

  for (int i = 1; i < 100; i += 2) pieces[static_cast<size_t>(i)]->gameObject().SetActive(false);
  s = Frame();
  EXPECT_EQ(s.sceneDrawCalls, 2) << "no empty batch for the boxes that all went away";
}

TEST_F(RenderFixture, ThingsOutsideTheViewAreLeftOut) {
  AddPiece("box", {0, 0, 0});
  AddPiece("box", {0, 20, -30});   // behind the camera
  AddPiece("box", {40, 0, 0});     // far off to the side
  MeshRenderer* edge = AddPiece("box", {0, 0, 0});
  // Just past the left edge of the view at the origin's depth, but big enough to reach in.
  Ray left = camera->ScreenPointToRay({0, 960});
  float depth = glm::length(camera->transform().position());
  edge->transform().SetPosition(left.GetPoint(depth) - camera->transform().right() * 0.6f);
  RenderStats s = Frame();
  EXPECT_EQ(s.instances, 2);
  EXPECT_EQ(s.culled, 2);
  edge->transform().SetLocalScale(Vec3(0.5f));
  EXPECT_EQ(Frame().instances, 1) << "shrunk, it no longer reaches into view";
  renderer->culling = false;
  EXPECT_EQ(Frame().instances, 4);
}

TEST_F(RenderFixture, TexturesAndShadingSplitBatchesButColoursDoNot) {
  for (int i = 0; i < 4; ++i) AddPiece("box", {0, 0, 0}, Color(0.1f * i, 0, 0));
  AddPiece("box", {1, 0, 0})->material().texture = "checker";
  AddPiece("box", {2, 0, 0})->material().shading = Shading::Unlit;
  AddPiece("box", {3, 0, 0})->material().emission = Color(1, 0, 0);
  EXPECT_EQ(Frame().sceneDrawCalls, 3);
}

TEST_F(RenderFixture, TransparentThingsAreSortedFarToNearAndNeighboursMerge) {
  // Three faded spheres along the view, and a sprite between the near two.
  AddPiece("sphere", {0, 0, 8}, Color(1, 1, 1, 0.5f));
  AddPiece("sphere", {0, 0, 4}, Color(1, 1, 1, 0.5f));
  AddPiece("sphere", {0, 0, -6}, Color(1, 1, 1, 0.5f));
  GameObject* s = scene().CreateObject("Sprite");
  s->transform().SetPosition({0, 0, -2});
  s->AddComponent<SpriteRenderer>()->color = Color(1, 1, 1, 0.8f);
  AddPiece("box", {0, 0, 0});  // opaque: drawn first

  Frame();
  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_EQ(list.batches[0].pass, DrawPass::Opaque);
  EXPECT_EQ(list.batches[1].instanceCount, 2u) << "the two far spheres are neighbours: one call";
  EXPECT_EQ(list.batches[2].instanceCount, 1u);  // the sprite
  EXPECT_EQ(list.batches[3].instanceCount, 1u);  // the near sphere
  float prevDepth = 1e9f;
  for (size_t b = 1; b < list.batches.size(); ++b) {
    EXPECT_EQ(list.batches[b].pass, DrawPass::Transparent);
    const InstanceData& inst = list.instances[list.batches[b].firstInstance];
    Vec3 p(inst.model[3]);
    float depth = camera->WorldToScreenPoint(p).z;
    EXPECT_LT(depth, prevDepth);
    prevDepth = depth;
  }
}

TEST_F(RenderFixture, OverlayRunsOfOneTextureAreOneDrawCall) {
  Overlay& ui = renderer->overlay();
  TextureHandle atlas = renderer->textures().Create(4, 4, TextureFormat::R8);
  ui.AddRect({0, 0}, {10, 10}, Color::White());
  ui.AddRect({10, 0}, {20, 10}, Color(1, 0, 0));
  for (int i = 0; i < 20; ++i) ui.AddRect({0, 20}, {5, 25}, Color::White(), atlas);
  ui.AddRect({0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f));
  RenderStats s = Frame();
  EXPECT_EQ(s.overlayQuads, 23);
  EXPECT_EQ(s.overlayDrawCalls, 3);
  EXPECT_EQ(s.drawCalls, s.sceneDrawCalls + 3);
}
