// Particles, sprites and world text as they reach the draw list.
#include "RenderFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"

using namespace rendertest;

namespace {

// Waking starts the effect, so unless `playOnAwake` is set this stops it and clears what it had,
// and the caller begins with no particles and nothing playing. The argument sets no field of the
// component: it only decides whether that first play is undone.
ParticleSystem* AddEffect(Scene& scene, bool playOnAwake = false) {
  GameObject* o = scene.CreateObject("Effect");
  o->transform().SetPosition({1, 0, 0});
  auto* p = o->AddComponent<ParticleSystem>();  // wakes, and plays, at once
  if (!playOnAwake) {
    p->Stop();
    p->Clear();
  }
  // Both ends of each range are equal, so a particle lives exactly one second and stays where it
  // was born, and the tests can count on round numbers.
  p->startLifetime = {1, 1};
  p->startSpeed = {0, 0};
  return p;
}

}  // namespace

TEST_F(RenderFixture, BurstsAndContinuousEmission) {
  ParticleSystem* p = AddEffect(scene());
  p->looping = false;
  p->duration = 2;
  p->emissionRate = 8;  // one per step of 1/8 s
  p->bursts = {{0, 30}, {0.5f, 5}};
  EXPECT_FALSE(p->isPlaying());
  // The burst at time 0 has to come out of this call itself: no Simulate runs before the count is
  // read.
  p->Play();
  EXPECT_EQ(p->particleCount(), 30) << "a burst at time 0 comes out at once";
  for (int i = 0; i < 5; ++i) p->Simulate(0.125f);  // 0.625 s: the first burst still lives
  // The first 30 are 0.625 s old and live for 1 s; five steps at 8 per second add 5, and the burst
  // at 0.5 s adds 5 more.
  EXPECT_EQ(p->particleCount(), 30 + 5 + 5);
  for (int i = 0; i < 16; ++i) p->Simulate(0.125f);  // to 2.625 s: emission ended at 2 s
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying()) << "particles born before the end are still alive";
  // The last particles are born by 2 s and gone by 3 s, and this step ends at 3.625 s. An effect
  // that does not loop stops playing once both its emission and its particles have ended.
  p->Simulate(1.0f);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(RenderFixture, StopEndsEmissionAndLoopingRepeatsBursts) {
  ParticleSystem* p = AddEffect(scene());
  p->emissionRate = 0;
  // Shorter than the 0.125 s step, so a burst is gone by the step after it and the next burst
  // raises the count from zero again.
  p->startLifetime = {0.1f, 0.1f};
  p->duration = 1;
  p->bursts = {{0.25f, 4}};
  p->Play();
  int emitted = 0;
  for (int i = 0; i < 24; ++i) {  // 3 s
    int before = p->particleCount();
    p->Simulate(0.125f);
    // Only rises are added up; a step in which particles die would otherwise take its burst off
    // the sum. Three cycles of one second with 4 particles each give 12.
    emitted += std::max(0, p->particleCount() - before);
  }
  EXPECT_EQ(emitted, 12) << "one burst per cycle";
  p->Stop();
  p->Simulate(0.5f);
  p->Simulate(0.5f);
  EXPECT_FALSE(p->isPlaying());
  // The earlier particles died during the two half-second steps, so the cap alone decides: 10
  // asked for, 3 made. Emit works on a stopped effect too.
  p->maxParticles = 3;
  p->Emit(10);
  EXPECT_EQ(p->particleCount(), 3);
}

TEST_F(RenderFixture, ParticlesColourAndSizeOverLifeAndPlayWithTheFrame) {
  ParticleSystem* p = AddEffect(scene(), true);
  p->emissionRate = 0;
  p->bursts = {{0, 3}};
  p->startSize = {2, 2};
  p->colorOverLifetime = Gradient({{0, Color(1, 1, 1)}, {1, Color(1, 0, 0)}}, {{0, 1}, {1, 0}});
  p->sizeOverLifetime = Curve::Linear(0, 1, 1, 0);
  p->Play();
  const Particle& q = p->particles()[0];
  // A copy, so that the age can be set to half of the one-second life without touching the live
  // particle. There the size curve gives 0.5 of the start size 2, and white to red leaves green at
  // 0.5.
  Particle half = q;
  half.age = 0.5f;
  EXPECT_FLOAT_EQ(p->SizeOf(half), 1);
  Color c = p->ColorOf(half);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);

  RenderStats s = Frame();
  EXPECT_EQ(s.instances, 3);
  const DrawBatch& b = renderer->drawList().batches.back();
  EXPECT_EQ(b.pass, DrawPass::Transparent);
  EXPECT_EQ(b.instanceCount, 3u) << "one effect is one call";
  // Particles face the camera: the quad's normal (-z) turns towards it.
  const Mat4& model = renderer->drawList().instances[b.firstInstance].model;
  // The w of 0 keeps the particle's position out of the result, and normalizing removes its size,
  // so only the direction is compared.
  Vec3 facing = glm::normalize(Vec3(model * Vec4(0, 0, -1, 0)));
  EXPECT_NEAR(glm::dot(facing, -camera->transform().forward()), 1, 1e-4f);
}

TEST_F(RenderFixture, BlobShadowsSitUnderTheirObjects) {
  GameObject* jumper = scene().CreateObject("Jumper");
  jumper->transform().SetPosition({2, 3, 1});
  auto* shadow = jumper->AddComponent<BlobShadow>();
  shadow->radius = 0.75f;
  Frame();
  // The jumper has no mesh, so the shadow is the only thing drawn and comes first in the list. The
  // height is the object's 3 plus a lift of 0.02, and the quad's width is twice the radius: 1.5.
  const InstanceData& at = renderer->drawList().instances[0];
  EXPECT_EQ(renderer->drawList().batches[0].pass, DrawPass::Shadow);
  EXPECT_EQ(Vec3(at.model[3]), Vec3(2, 3.02f, 1)) << "at its feet";
  EXPECT_FLOAT_EQ(at.model[0][0], 1.5f);
  EXPECT_FLOAT_EQ(at.color.w, shadow->opacity);
  shadow->useGroundHeight = true;
  Frame();
  // The instance is read again from the list because another frame has been built since `at` was
  // taken.
  EXPECT_EQ(Vec3(renderer->drawList().instances[0].model[3]), Vec3(2, 0.02f, 1)) << "on the ground below";
}

TEST_F(RenderFixture, TextLabelsLayOutGlyphsFromTheFont) {
  auto font = std::make_shared<Font>();
  font->lineHeight = 10;
  font->ascent = 8;
  font->distanceField = true;
  font->texture = renderer->textures().Create(8, 8, TextureFormat::R8);
  // The test reads this glyph as 6 by 8 pixels with an advance of 7. The space below has no size,
  // only an advance of 4.
  font->glyphs['A'] = {{0, 0}, {0.5f, 0.5f}, {6, 8}, {0, 8}, 7};
  font->glyphs[' '] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 4};
  GameObject* o = scene().CreateObject("Price");
  auto* label = o->AddComponent<TextLabel>();
  label->text = "AA A";
  label->size = 1;
  EXPECT_EQ(Frame().instances, 0) << "no font yet";

  renderer->SetFont(font);
  Frame();
  const DrawBatch& b = renderer->drawList().batches.back();
  EXPECT_EQ(b.shading(), DrawShading::Text);
  EXPECT_EQ(b.instanceCount, 3u) << "spaces advance but draw nothing";
  EXPECT_EQ(b.texture(), font->texture);
  // Centred: the line is 7 + 7 + 4 + 7 = 25 pixels, so the first glyph starts at -12.5.
  Vec3 first(renderer->drawList().instances[b.firstInstance].model[3]);
  // The instance sits at the glyph's centre, half of its 6 pixels past the left edge. Dividing by
  // the line height of 10 turns pixels into units at size 1, which gives -0.95.
  EXPECT_NEAR(first.x, (-12.5f + 3) / 10, 1e-4f);
  EXPECT_EQ(renderer->drawList().instances[b.firstInstance].uvTransform, Vec4(0.5f, 0.5f, 0, 0));

  label->text = "A\nA";
  Frame();
  const DrawList& list = renderer->drawList();
  float y0 = list.instances[list.batches.back().firstInstance].model[3].y;
  float y1 = list.instances[list.batches.back().firstInstance + 1].model[3].y;
  EXPECT_NEAR(y0 - y1, 1, 1e-4f) << "one line is `size` tall";
}

// A sign turned away from the camera still reads left to right on the screen, and one
// facing it is left as it is.
TEST_F(RenderFixture, TextSeenFromBehindIsLaidOutToReadFromThatSide) {
  auto font = std::make_shared<Font>();
  font->lineHeight = 10;
  font->ascent = 8;
  font->texture = renderer->textures().Create(8, 8, TextureFormat::R8);
  font->glyphs['A'] = {{0, 0}, {0.5f, 0.5f}, {6, 8}, {0, 8}, 7};
  renderer->SetFont(font);
  GameObject* o = scene().CreateObject("Sign");
  auto* label = o->AddComponent<TextLabel>();
  label->text = "AAA";
  label->size = 1;
  for (float heading : {0.0f, 180.0f, 100.0f, -100.0f}) {
    SCOPED_TRACE("turned " + std::to_string(heading));
    o->transform().SetRotation(Quat(glm::radians(Vec3(0, heading, 0))));
    Frame();
    const std::vector<Mat4> quads = renderer->GlyphQuads(*label);
    ASSERT_EQ(quads.size(), 3u);
    const Vec3 first = camera->WorldToScreenPoint(Vec3(quads.front()[3]));
    const Vec3 last = camera->WorldToScreenPoint(Vec3(quads.back()[3]));
    EXPECT_LT(first.x, last.x) << "reads left to right";
    // Along its own x axis still: the first glyph stays on the side the text starts from.
    const float side = glm::dot(Vec3(quads.front()[3]), o->transform().right());
    EXPECT_EQ(side < 0, std::abs(heading) < 90) << "laid out the other way round only from behind";
  }
}

// A label given a width wraps where its script allows: Latin at spaces, Japanese
// between letters (a full stop stays with its letter), each line within the width, and
// a line that fits is never broken.
TEST_F(RenderFixture, TextLabelsWrapAtTheirWidth) {
  auto font = std::make_shared<Font>();
  font->lineHeight = 10;
  font->ascent = 8;
  font->texture = renderer->textures().Create(8, 8, TextureFormat::R8);
  for (char32_t c : std::u32string(U"Aあ。")) font->glyphs[c] = {{0, 0}, {0.5f, 0.5f}, {6, 8}, {0, 8}, 7};
  font->glyphs[' '] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 4};
  renderer->SetFont(font);
  GameObject* o = scene().CreateObject("Tip");
  auto* label = o->AddComponent<TextLabel>();
  label->size = 1;  // a glyph advances 0.7, a space 0.4
  // The lines as glyph counts, from the glyphs' rows; and the widest line's extent.
  auto lines = [&](float* widest) {
    Frame();
    std::vector<std::pair<float, std::vector<float>>> rows;
    for (const Mat4& q : renderer->GlyphQuads(*label)) {
      const Vec3 at(q[3]);
      if (rows.empty() || std::abs(rows.back().first - at.y) > 1e-4f) rows.push_back({at.y, {}});
      rows.back().second.push_back(at.x);
    }
    std::vector<size_t> counts;
    *widest = 0;
    for (const auto& [y, xs] : rows) {
      counts.push_back(xs.size());
      *widest = std::max(*widest, xs.back() - xs.front() + 0.6f);
    }
    return counts;
  };
  struct Case {
    const char* text;
    float width;
    std::vector<size_t> counts;
  };
  const Case cases[] = {
      {"AA AA AA", 3.0f, {2, 2, 2}},  // "AA AA" is 1.4 + 0.4 + 1.4 = 3.2 wide
      {"AA AA AA", 3.3f, {4, 2}},
      {"AAAAA AA", 1.5f, {5, 2}},         // a word wider than the box keeps a line of its own
      {"AA AA AA", 0, {6}},               // no width: one line
      {"AA\nAA", 10, {2, 2}},             // a written break still breaks
      {"あああ。ああ", 2.2f, {2, 3, 1}},  // three letters would fit, but 。 never starts a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
    label->text = c.text;
    label->wrapWidth = c.width;
    float widest = 0;
    EXPECT_EQ(lines(&widest), c.counts);
    if (c.width > 0 && c.counts[0] < 5) {
      EXPECT_LE(widest, c.width + 1e-3f);
    }
  }
}
