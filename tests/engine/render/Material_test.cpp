// Materials: named colours, one instance per renderer, tiling and offset on the way to
// the instance data.
#include "RenderFixture.h"

using namespace rendertest;

TEST_F(RenderFixture, EachRendererHasItsOwnMaterial) {
  // The template lives in a scene of its own, which is why the frame below draws two instances and
  // not three.
  Scene templates(engine, "Templates", -1, false);
  GameObject* tpl = templates.CreateObject("Piece");
  auto* r = tpl->AddComponent<MeshRenderer>();
  r->material().SetColor("_BaseColor", Color(0.2f, 0.6f, 0.2f));
  GameObject* a = scene().Instantiate(*tpl);
  GameObject* b = scene().Instantiate(*tpl);
  auto* ma = &a->GetComponent<MeshRenderer>()->material();
  auto* mb = &b->GetComponent<MeshRenderer>()->material();
  EXPECT_EQ(ma->GetColor("_BaseColor"), Color(0.2f, 0.6f, 0.2f)) << "copies start from the template's colour";

  ma->SetColor("_BaseColor", Color(1, 0, 0));
  ma->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0));
  EXPECT_EQ(mb->GetColor("_BaseColor"), Color(0.2f, 0.6f, 0.2f));
  // The emission colour set on one copy stays off the other, which still reads the default: black
  // with alpha 1.
  EXPECT_EQ(mb->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
  EXPECT_EQ(r->material().GetColor("_BaseColor"), Color(0.2f, 0.6f, 0.2f)) << "the template is untouched";

  Frame();
  const auto inst = Drawn();
  ASSERT_EQ(inst.size(), 2u);
  bool sawRed = false, sawGreen = false;
  // Either copy may be drawn first, so both are looked for instead of being expected at an index.
  for (auto& i : inst) {
    sawRed = sawRed || (i.color == Vec4(1, 0, 0, 1) && Vec3(i.emission) == Vec3(0.5f, 0.5f, 0));
    sawGreen = sawGreen || i.color == Vec4(0.2f, 0.6f, 0.2f, 1);
  }
  EXPECT_TRUE(sawRed && sawGreen);
}

TEST_F(RenderFixture, ColourNamesAndTextureTransform) {
  MeshRenderer* r = AddPiece("plane", {0, 0, 0});
  Material& m = r->material();
  m.SetColor("_Color", Color(0, 0, 1));
  EXPECT_EQ(m.GetColor("_BaseColor"), Color(0, 0, 1)) << "_Color is the base colour too";
  // Unlike the emission colour, a name that was never set reads with alpha 0, and reading it does
  // not create it: HasColor stays false.
  EXPECT_EQ(m.GetColor("_RimColor"), Color(0, 0, 0, 0)) << "a name never set reads as black";
  EXPECT_FALSE(m.HasColor("_RimColor"));
  m.SetColor("_RimColor", Color(1, 1, 0));
  EXPECT_EQ(m.GetColor("_RimColor"), Color(1, 1, 0));

  m.texture = "stripes";
  m.SetTextureScale({3, 3});
  m.SetTextureOffset({0.25f, 0.5f});
  Frame();
  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_NE(list.batches[0].texture(), 0u);
  EXPECT_NE(renderer->textures().Get(list.batches[0].texture()), nullptr);
  // Scale travels in x and y, offset in z and w.
  EXPECT_EQ(list.InstancesOf(list.batches[0])[0].uvTransform, Vec4(3, 3, 0.25f, 0.5f));

  m.SetColor("_BaseColor", Color(1, 1, 1, 0.5f));
  Frame();
  EXPECT_EQ(renderer->drawList().batches[0].pass, DrawPass::Transparent) << "a faded colour draws as transparent";
}

TEST_F(RenderFixture, TexturesFromPixelsAndTheirErrors) {
  TextureStore& t = renderer->textures();
  // 2 x 2 pixels of 4 bytes each make the 16 bytes; the R8 case below would need 4 and is given 5.
  TextureHandle h = t.Create(2, 2, TextureFormat::RGBA8, std::vector<uint8_t>(16, 255));
  ASSERT_NE(h, 0u);
  // The number is copied before the update, since a greater version is how a change of pixels
  // shows.
  uint32_t v = t.Get(h)->version;
  EXPECT_TRUE(t.Update(h, std::vector<uint8_t>(16, 0)));
  EXPECT_GT(t.Get(h)->version, v);
  EXPECT_FALSE(t.Update(h, std::vector<uint8_t>(3, 0)));
  EXPECT_EQ(t.Create(2, 2, TextureFormat::R8, std::vector<uint8_t>(5)), 0u) << "wrong byte count";
  EXPECT_EQ(t.Create(0, 4, TextureFormat::R8), 0u);
  // One from the update with 3 bytes, one from the 5-byte create and one from the width of 0.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 3);
  t.Destroy(h);
  EXPECT_EQ(t.Get(h), nullptr);
  EXPECT_EQ(t.Named("nope"), 0u);
  EXPECT_EQ(t.Named("nope"), 0u);
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 1) << "unknown names warn once";
  EXPECT_EQ(t.Named("ring"), t.Named("ring"));
}
