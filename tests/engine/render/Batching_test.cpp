// Instanced batching: draw calls stay fixed however many pieces there are.
#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/SpriteRenderer.h"

using namespace rendertest;

TEST_F(RenderFixture, TenThousandPiecesOfThreeKindsAreThreeDrawCalls) {
  const char* kinds[] = {"sphere", "roundedBox", "cylinder"};
  for (int i = 0; i < 10000; ++i) {
    Color c(i % 7 / 7.0f, i % 5 / 5.0f, i % 3 / 3.0f);  // every piece its own colour
    // A 5 x 5 patch around the origin, all in view.
    AddPiece(kinds[i % 3], {static_cast<float>(i % 100) * 0.05f - 2.5f, 0, static_cast<float>(i / 100) * 0.05f - 2.5f},
             c);
  }
  RenderStats s = Frame();
  EXPECT_EQ(s.culled, 0);
  EXPECT_EQ(s.sceneDrawCalls, 3);
  EXPECT_EQ(s.instances, 10000);
  int64_t triangles = 0;
  for (const DrawBatch& b : renderer->drawList().batches)
    triangles += static_cast<int64_t>(renderer->meshes().Get(b.mesh).triangleCount()) * b.drawnInstances;
  EXPECT_EQ(s.triangles, triangles);
  EXPECT_GT(s.triangles, 10000);

  // Each instance carries its own renderer's colour and matrix.
  const DrawList& list = renderer->drawList();
  for (const DrawBatch& b : list.batches) {
    EXPECT_EQ(b.pass, DrawPass::Opaque);
    EXPECT_GT(b.drawnInstances, 3000u);
  }
  EXPECT_EQ(Drawn().size(), 10000u);
}

TEST_F(RenderFixture, DisabledAndRemovedPiecesLeaveTheBatchesAndShadowsShareOneCall) {
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 100; ++i) {
    // Even indices are spheres and odd ones boxes, 50 of each. Every piece also gets a shadow,
    // which makes 200 instances.
    pieces.push_back(AddPiece(i % 2 ? "box" : "sphere", {static_cast<float>(i) * 0.05f, 0, 0}));
    pieces.back()->gameObject().AddComponent<BlobShadow>();
  }
  RenderStats s = Frame();
  EXPECT_EQ(s.sceneDrawCalls, 3) << "two meshes and the shadows";
  EXPECT_EQ(s.instances, 200);

  for (int i = 0; i < 10; ++i) pieces[static_cast<size_t>(i)]->gameObject().SetActive(false);
  // Switches off the renderer alone, so this piece's shadow is still drawn, whereas an inactive or
  // destroyed object takes its shadow along.
  pieces[20]->SetEnabled(false);
  scene().Destroy(&pieces[30]->gameObject());
  s = Frame();
  s = Frame();  // the removal lands at the end of the first frame
  // Ten inactive pieces cost 20 instances, the disabled renderer 1 and the destroyed piece 2,
  // which leaves 177.
  EXPECT_EQ(s.instances, 200 - 10 * 2 - 1 - 2);

  // Odd indices are all the boxes. What remains is one batch of spheres and one of shadows.
  for (int i = 1; i < 100; i += 2) pieces[static_cast<size_t>(i)]->gameObject().SetActive(false);
  s = Frame();
  EXPECT_EQ(s.sceneDrawCalls, 2) << "no empty batch for the boxes that all went away";
}

TEST_F(RenderFixture, ChunksOutsideTheViewAreLeftOutWhole) {
  AddPiece("box", {0, 0, 0});
  AddPiece("box", {1, 0, 1});
  MeshRenderer* away = AddPiece("box", {0, 20, -40});  // behind the camera
  AddPiece("box", {60, 0, 0});                         // far off to the side
  RenderStats s = Frame();
  EXPECT_EQ(s.instances, 2);
  EXPECT_EQ(s.culled, 2);
  EXPECT_EQ(s.sceneDrawCalls, 1);
  away->transform().SetPosition({2, 0, 0});
  s = Frame();
  EXPECT_EQ(s.instances, 3) << "moved into a chunk in view";
  EXPECT_EQ(s.culled, 1);
  renderer->culling = false;
  EXPECT_EQ(Frame().instances, 4);
}

// Pieces added one by one leave room between the chunks' slots as those grow; once the
// layout stops growing it is packed, so a draw spans live slots only, and stays so as
// pieces go and come.
TEST_F(RenderFixture, DrawsSpanOnlyLiveSlotsOnceTheLayoutStopsGrowing) {
  renderer->culling = false;
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 2000; ++i)  // over four chunks, in turn
    pieces.push_back(AddPiece("box", {(i % 2 ? 8.0f : -8.0f) + (i % 40) * 0.01f, 0, (i / 2 % 2 ? 8.0f : -8.0f)}));
  auto span = [&] {
    const DrawList& list = renderer->drawList();
    EXPECT_EQ(list.batches.size(), 1u);
    return list.batches.empty() ? std::pair<uint32_t, uint32_t>{}
                                : std::pair{list.batches[0].instanceCount, list.batches[0].drawnInstances};
  };
  Frame();
  EXPECT_GT(span().first, 2000u) << "growing left room between the chunks";
  EXPECT_EQ(span().second, 2000u);
  Frame();
  EXPECT_EQ(span(), std::pair(2000u, 2000u));
  EXPECT_EQ(Drawn().size(), 2000u);

  for (int i = 0; i < 2000; i += 3) pieces[static_cast<size_t>(i)]->gameObject().SetActive(false);
  Frame();
  Frame();
  EXPECT_EQ(span(), std::pair(1333u, 1333u));
  // Back into packed chunks, and a new one: each drawn once, where it is.
  pieces[0]->transform().SetPosition({-3, 0, -3});
  pieces[0]->gameObject().SetActive(true);
  AddPiece("box", {30, 0, 30});
  Frame();
  Frame();
  EXPECT_EQ(span(), std::pair(1335u, 1335u));
  std::vector<Vec3> at;
  for (const InstanceData& d : Drawn()) at.emplace_back(d.model[3]);
  EXPECT_EQ(std::count(at.begin(), at.end(), Vec3(30, 0, 30)), 1);
  EXPECT_EQ(std::count(at.begin(), at.end(), Vec3(-3, 0, -3)), 1) << "piece 0, back";
}

// What stays put is not written again; a change rewrites its own slot and no other.
TEST_F(RenderFixture, OnlyChangedPiecesRewriteTheirSlots) {
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 1000; ++i)
    pieces.push_back(
        AddPiece("box", {static_cast<float>(i % 40) * 0.2f - 4, 0, static_cast<float>(i / 40) * 0.2f - 2}));
  Frame();
  Frame();  // the first build places them, the next packs what growing left between them
  EXPECT_EQ(Frame().uploadedSlots, 0) << "nothing changed";

  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.batches.size(), 1u);
  const DrawBatch batch = list.batches[0];
  const std::vector<InstanceData> before(list.InstancesOf(batch), list.InstancesOf(batch) + batch.instanceCount);
  auto changedSlots = [&] {
    std::vector<size_t> changed;
    const DrawBatch& now = renderer->drawList().batches.at(0);
    for (size_t i = 0; i < before.size(); ++i)
      if (std::memcmp(&before[i], &renderer->drawList().InstancesOf(now)[i], sizeof(InstanceData)) != 0)
        changed.push_back(i);
    return changed;
  };

  pieces[500]->transform().SetPosition({1, 0, 1});
  RenderStats s = Frame();
  EXPECT_EQ(s.uploadedSlots, 1);
  ASSERT_EQ(changedSlots().size(), 1u);
  EXPECT_EQ(Vec3(renderer->drawList().InstancesOf(renderer->drawList().batches[0])[changedSlots()[0]].model[3]),
            Vec3(1, 0, 1));

  pieces[500]->transform().SetPosition(Vec3(before[changedSlots()[0]].model[3]));  // back where it was
  pieces[10]->material().SetColor("_BaseColor", Color(1, 0, 0));
  s = Frame();
  EXPECT_EQ(s.uploadedSlots, 2);
  ASSERT_EQ(changedSlots().size(), 1u) << "only the recoloured one differs";
  EXPECT_EQ(renderer->drawList().InstancesOf(renderer->drawList().batches[0])[changedSlots()[0]].color,
            Vec4(1, 0, 0, 1));

  pieces[10]->material().SetColor("_BaseColor", Color::White());
  pieces[20]->gameObject().SetActive(false);
  s = Frame();
  EXPECT_LE(s.uploadedSlots, 3) << "the hidden slot, the one moved into it, and the recoloured";
  EXPECT_EQ(s.instances, 999);
  EXPECT_LE(changedSlots().size(), 2u);
  pieces[20]->gameObject().SetActive(true);
  EXPECT_EQ(Frame().instances, 1000);
}

// A child's drawn matrix follows a parent that moves, turns or scales, however deep.
TEST_F(RenderFixture, ChildrenFollowTheirParentsMoves) {
  GameObject* root = scene().CreateObject("Root");
  MeshRenderer* child = AddPiece("box", {0, 0, 0});
  MeshRenderer* grandchild = AddPiece("sphere", {0, 0, 0});
  child->transform().SetParent(&root->transform(), false);
  grandchild->transform().SetParent(&child->transform(), false);
  child->transform().SetLocalPosition({1, 0, 0});
  grandchild->transform().SetLocalPosition({0, 1, 0});
  Frame();
  root->transform().SetPosition({2, 0, 3});
  root->transform().SetLocalEulerAngles({0, 90, 0});
  root->transform().SetLocalScale(Vec3(2));
  Frame();
  for (MeshRenderer* r : {child, grandchild}) {
    bool found = false;
    for (const InstanceData& inst : Drawn()) found = found || inst.model == r->transform().localToWorld();
    EXPECT_TRUE(found) << r->gameObject().name();
  }
  const Mat4 expected = glm::translate(Mat4(1), Vec3(2, 0, 3)) * glm::mat4_cast(Euler({0, 90, 0})) *
                        glm::scale(Mat4(1), Vec3(2)) * glm::translate(Mat4(1), Vec3(1, 0, 0)) *
                        glm::translate(Mat4(1), Vec3(0, 1, 0));
  const Mat4 got = grandchild->transform().localToWorld();
  for (int c = 0; c < 4; ++c) EXPECT_LT(glm::length(got[c] - expected[c]), 1e-4f) << "column " << c;
}

TEST_F(RenderFixture, TexturesAndShadingSplitBatchesButColoursDoNot) {
  for (int i = 0; i < 4; ++i) AddPiece("box", {0, 0, 0}, Color(0.1f * i, 0, 0));
  AddPiece("box", {1, 0, 0})->material().texture = "checker";
  AddPiece("box", {2, 0, 0})->material().shading = Shading::Unlit;
  AddPiece("box", {3, 0, 0})->material().emission = Color(1, 0, 0);
  // The four coloured boxes and the emissive one share a call, as colour and emission travel with
  // the instance. The textured box and the unlit one take a call each.
  EXPECT_EQ(Frame().sceneDrawCalls, 3);
}

TEST_F(RenderFixture, TransparentThingsAreSortedFarToNearAndNeighboursMerge) {
  // Three faded spheres along the view, and a sprite between the near two.
  AddPiece("sphere", {0, 0, 8}, Color(1, 1, 1, 0.5f));
  AddPiece("sphere", {0, 0, 4}, Color(1, 1, 1, 0.5f));
  // Same mesh as the two far spheres, yet it can't join their call: it would then be drawn before
  // the sprite at z = -2, which lies behind it.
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
  // Starts beyond any depth in the scene, so the first transparent batch passes. Only the first
  // instance of each batch is compared.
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

// Transparent neighbours of one mesh share a call through up to four textures; each
// copy names the slot of its own texture, and a fifth texture starts the next call.
TEST_F(RenderFixture, TransparentNeighboursOfDifferentTexturesShareACall) {
  std::vector<TextureHandle> t;
  for (int i = 0; i < 5; ++i) t.push_back(renderer->textures().Create(2, 2, TextureFormat::RGBA8));
  // Sprites one to five use textures 0, 1, 0, 2 and 3, which fill the four slots because the
  // repeated 0 takes no new one. Texture 4 finds no slot left and opens the second call.
  const int uses[] = {0, 1, 0, 2, 3, 4};  // far to near
  for (int i = 0; i < 6; ++i) {
    GameObject* o = scene().CreateObject("Sprite");
    // z runs from 8 down to -2, so the order of creation is also the order of drawing, and uses
    // can be read in step with the instances.
    o->transform().SetPosition({0, 0, 8.0f - 2.0f * static_cast<float>(i)});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->color = Color(1, 1, 1, 0.8f);
    sprite->SetTexture(t[static_cast<size_t>(uses[i])]);
  }
  Frame();
  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].instanceCount, 5u);
  EXPECT_EQ(list.batches[0].slotCount, 4);
  EXPECT_EQ(list.batches[1].instanceCount, 1u);
  EXPECT_EQ(list.batches[1].texture(), t[4]);
  // Runs on across both batches, so it indexes uses directly.
  int drawn = 0;
  for (const DrawBatch& b : list.batches)
    for (uint32_t i = 0; i < b.instanceCount; ++i, ++drawn) {
      const auto slot = static_cast<int>(list.InstancesOf(b)[i].emission.w);
      // An assert rather than an expect, because slot indexes the array in the next lines.
      ASSERT_LT(slot, b.slotCount);
      EXPECT_EQ(b.slots[slot].texture, t[static_cast<size_t>(uses[drawn])]) << "sprite " << drawn;
      EXPECT_EQ(b.slots[slot].shading, DrawShading::Unlit);
    }
}

TEST_F(RenderFixture, OverlayOfUpToFourTexturesIsOneDrawCall) {
  Overlay& ui = renderer->overlay();
  TextureHandle atlas = renderer->textures().Create(4, 4, TextureFormat::R8);
  ui.AddRect({0, 0}, {10, 10}, Color::White());
  ui.AddRect({10, 0}, {20, 10}, Color(1, 0, 0));
  for (int i = 0; i < 20; ++i) ui.AddRect({0, 20}, {5, 25}, Color::White(), atlas);
  // An untextured quad after twenty that use the atlas: it would need another call if a call held
  // a single texture.
  ui.AddRect({0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f));
  RenderStats s = Frame();
  // 2 plain quads, 20 from the atlas and 1 over the full screen.
  EXPECT_EQ(s.overlayQuads, 23);
  EXPECT_EQ(s.overlayDrawCalls, 1) << "white and one atlas, interleaved";
  EXPECT_EQ(s.drawCalls, s.sceneDrawCalls + 1);

  // A fifth texture starts a second draw; each quad finds its own texture in its batch.
  std::vector<TextureHandle> more;
  for (int i = 0; i < 3; ++i) more.push_back(renderer->textures().Create(2, 2, TextureFormat::RGBA8));
  // The 23 quads are still in the overlay. White, the atlas and the first two new textures fill
  // four slots at 25 quads, and the third new texture begins the second batch at index 25.
  for (TextureHandle t : more) ui.AddRect({0, 0}, {1, 1}, Color::White(), t);
  // The atlas already has a slot in the first batch, but this quad lands in the second, which must
  // list the atlas again for itself.
  ui.AddRect({0, 0}, {1, 1}, Color::White(), atlas);
  const auto batches = BatchOverlay(ui.quads());
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].count, 25u);
  EXPECT_EQ(batches[1].first, 25u);
  for (const OverlayBatch& b : batches)
    for (uint32_t i = b.first; i < b.first + b.count; ++i) EXPECT_GE(b.SlotOf(ui.quads()[i].texture), 0) << i;
}

// Where a merged vertex is drawn: its member's placement in the table.
Vec3 MergedVertexAt(const DrawList& list, const Vertex& v) {
  // A merged vertex keeps its shape's local position and carries its member's slot number in uv.x.
  // Moving a member thus means changing one matrix. Call this only when the list has a member
  // table.
  const InstanceData& member = list.members->slots.at(static_cast<size_t>(v.uv.x));
  return Vec3(member.model * Vec4(v.position, 1));
}

// Shapes few others share merge into one draw whether they rest or move; a move or a
// recolour rewrites the member's slot alone, and a hidden member's vertices wait for the
// next of its shape.
TEST_F(RenderFixture, PropsAndMoversOfFewSharersMergeAndChangeOnlyTheirSlots) {
  renderer->mergeProps = true;
  const char* shapes[] = {"box", "sphere", "cylinder", "cone", "capsule", "roundedBox"};
  std::vector<MeshRenderer*> props;
  for (int i = 0; i < 6; ++i)
    props.push_back(AddPiece(shapes[i], {static_cast<float>(i) - 3, 0, 0}, Color(0.1f * i, 0.5f, 0.2f)));
  props[5]->material().emission = Color(0, 0.3f, 0);  // emission travels in the slot too
  std::vector<MeshRenderer*> pieces;                  // a shape many share stays instanced
  for (int i = 0; i < 50; ++i) pieces.push_back(AddPiece("ring", {static_cast<float>(i % 10) * 0.3f, 0, 2}));
  RenderStats s = Frame();
  EXPECT_EQ(s.sceneDrawCalls, 2) << "the merged props and the rings";
  EXPECT_EQ(s.instances, 56);
  const DrawList& list = renderer->drawList();
  const DrawBatch* batch = nullptr;
  for (const DrawBatch& b : list.batches)
    if (b.merged) batch = &b;
  ASSERT_NE(batch, nullptr);
  ASSERT_NE(list.members, nullptr);
  const MeshId mergedId = batch->mesh;
  const MeshData& merged = renderer->meshes().Get(mergedId);
  int64_t triangles = 0;
  for (MeshRenderer* p : props)
    triangles += static_cast<int64_t>(renderer->meshes().Get(p->ResolveMesh(renderer->meshes())).triangleCount());
  EXPECT_EQ(static_cast<int64_t>(merged.triangleCount()), triangles);
  EXPECT_EQ(s.triangles,
            triangles + 50 * static_cast<int64_t>(
                                 renderer->meshes().Get(pieces[0]->ResolveMesh(renderer->meshes())).triangleCount()));
  // Each vertex lands where its prop stands, in its colour: the sphere's around x = -2.
  auto extentOf = [&](Color colour) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : renderer->meshes().Get(mergedId).vertices)
      if (list.members->slots.at(static_cast<size_t>(v.uv.x)).color == colour.ToVec4()) {
        lo = glm::min(lo, MergedVertexAt(list, v));
        hi = glm::max(hi, MergedVertexAt(list, v));
      }
    return std::pair(lo, hi);
  };
  auto [lo, hi] = extentOf(Color(0.1f, 0.5f, 0.2f));
  EXPECT_NEAR(lo.x, -2.5f, 0.05f);
  EXPECT_NEAR(hi.x, -1.5f, 0.05f);
  bool emissive = false;
  for (const InstanceData& inst : list.members->slots) emissive = emissive || inst.emission == Vec4(0, 0.3f, 0, 0);
  EXPECT_TRUE(emissive);

  const size_t vertices = merged.vertices.size();
  const uint32_t version = merged.version;
  props[1]->transform().SetPosition({-2, 3, 0});
  s = Frame();
  EXPECT_EQ(s.sceneDrawCalls, 2) << "the moved sphere stays merged";
  EXPECT_EQ(s.uploadedSlots, 1);
  std::tie(lo, hi) = extentOf(Color(0.1f, 0.5f, 0.2f));
  EXPECT_NEAR(lo.y, 2.5f, 0.05f) << "drawn where it went";
  EXPECT_EQ(renderer->meshes().Get(mergedId).version, version) << "without touching the merged vertices";

  props[2]->material().SetColor("_BaseColor", Color(1, 0, 0));
  s = Frame();
  EXPECT_EQ(s.sceneDrawCalls, 2);
  EXPECT_EQ(s.uploadedSlots, 1);
  std::tie(lo, hi) = extentOf(Color(1, 0, 0));
  EXPECT_NEAR(lo.x, -1.5f, 0.05f) << "the cylinder, recoloured";

  props[3]->gameObject().SetActive(false);
  s = Frame();
  EXPECT_EQ(s.instances, 55);
  EXPECT_EQ(Drawn().size(), 55u) << "its slot is empty";
  props[3]->gameObject().SetActive(true);
  s = Frame();
  EXPECT_EQ(s.instances, 56);
  EXPECT_EQ(renderer->meshes().Get(mergedId).vertices.size(), vertices) << "back in its own vertices";
  EXPECT_EQ(renderer->meshes().Get(mergedId).version, version);
}

// Merged shapes that go away leave holes; once the holes outweigh the members, the mesh
// is laid out afresh without them and the rest still draw where they are.
TEST_F(RenderFixture, AMergedMeshFullOfHolesIsLaidOutAnew) {
  renderer->mergeProps = true;
  std::vector<MeshRenderer*> props;
  for (int i = 0; i < 40; ++i) {
    MeshRenderer* r = AddPiece("sphere", {static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8) - 2});
    MeshSpec spec;
    spec.shape = "sphere";
    spec.radius = 0.2f + 0.01f * static_cast<float>(i);  // every one its own mesh
    r->SetMesh(spec);
    props.push_back(r);
  }
  Frame();
  ASSERT_EQ(renderer->drawList().batches.size(), 1u);
  const size_t perSphere = renderer->meshes().Get(props[0]->ResolveMesh(renderer->meshes())).vertices.size();
  EXPECT_EQ(renderer->meshes().Get(renderer->drawList().batches[0].mesh).vertices.size(), 40 * perSphere);
  for (int i = 5; i < 40; ++i) scene().Destroy(&props[static_cast<size_t>(i)]->gameObject());
  Frame();
  RenderStats s = Frame();
  EXPECT_EQ(s.instances, 5);
  const DrawList& list = renderer->drawList();
  const MeshData& merged = renderer->meshes().Get(list.batches.at(0).mesh);
  EXPECT_EQ(merged.vertices.size(), 5 * perSphere);
  std::vector<int> verticesAt(5, 0);
  for (const Vertex& v : merged.vertices) {
    const Vec3 at = MergedVertexAt(list, v);
    for (int i = 0; i < 5; ++i)
      if (glm::distance(at, props[static_cast<size_t>(i)]->transform().position()) < 0.3f)
        ++verticesAt[static_cast<size_t>(i)];
  }
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(verticesAt[static_cast<size_t>(i)], static_cast<int>(perSphere)) << "sphere " << i;
}

// A thing hidden or removed between two builds (during the game's update) empties its
// slot; the next build must list that slot, or the GPU keeps drawing it.
TEST_F(RenderFixture, SlotsEmptiedBetweenBuildsAreListedByTheNextBuild) {
  for (bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merged" : "instanced");
    renderer->mergeProps = merge;
    std::vector<MeshRenderer*> pieces;
    for (int i = 0; i < 4; ++i) pieces.push_back(AddPiece("capsule", {static_cast<float>(i), 0, 0}));
    Frame();
    // A second frame with no changes lets the uploads settle, so slots listed after the next build
    // come from the hidden piece.
    Frame();
    pieces[1]->gameObject().SetActive(false);
    Frame();
    const DrawList& list = renderer->drawList();
    // Instanced slots live in the list's buffers and merged ones in the member table, which may be
    // null. Both are gathered here so that one check serves either mode.
    std::vector<const InstanceBuffer*> buffers = list.buffers;
    if (list.members) buffers.push_back(list.members);
    size_t listed = 0;
    for (const InstanceBuffer* b : buffers) {
      listed += b->dirty.size();
      // A slot index past the end would make the upload read outside the buffer.
      for (uint32_t slot : b->dirty) EXPECT_LT(slot, b->slots.size());
    }
    // At least one, not exactly one: filling the gap with another piece may list further slots.
    EXPECT_GE(listed, 1u) << "the emptied slot";
    // What the backend would hold after this build's uploads: the live pieces alone.
    EXPECT_EQ(Drawn().size(), 3u);
    // Clears the scene for the second pass. The frame after it carries out the removal, so the
    // merged pass starts without the old capsules.
    for (MeshRenderer* p : pieces) scene().Destroy(&p->gameObject());
    Frame();
  }
}
