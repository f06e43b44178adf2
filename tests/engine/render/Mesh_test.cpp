// Procedural meshes: sizes, outward-facing triangles, flat shading, morphing.
#include "RenderFixture.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace rendertest;

namespace {

// A shape with the size its bounds must have. `convex` says whether its triangles may also be
// tested against the centre.
struct ShapeCase {
  Shape spec;
  Vec3 min, max;
  bool convex;
};

// Each shape is centred on the origin, so radius 0.5 and height 2 reach from -0.5 to 0.5 across
// and from -1 to 1 in height; a capsule's height includes its caps. The round shapes have segment
// counts divisible by four, so that corners can lie on both axes and the bounds reach the full
// radius.
std::vector<ShapeCase> Cases() {
  return {
      {Shape("box").Size({2, 1, 3}), {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}, true},
      {Shape("roundedBox").Size({1, 0.5f, 1}).Bevel(0.1f), {-0.5f, -0.25f, -0.5f}, {0.5f, 0.25f, 0.5f}, true},
      {Shape("cylinder").Radius(0.5f).Height(2).Segments(8), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {Shape("cone").Radius(1).Height(1).Segments(8), {-1, -0.5f, -1}, {1, 0.5f, 1}, true},
      {Shape("sphere").Radius(1).Segments(16).Rings(8), {-1, -1, -1}, {1, 1, 1}, true},
      {Shape("capsule").Radius(0.5f).Height(2).Segments(12).Rings(6), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {Shape("plane").Size({4, 0, 2}).Segments(2), {-2, 0, -1}, {2, 0, 1}, false},
      {Shape("quad").Size({1, 2, 0}), {-0.5f, -1, 0}, {0.5f, 1, 0}, false},
      {Shape("ring").Radius(1).Inner(0.7f).Height(0.2f).Segments(16), {-1, -0.1f, -1}, {1, 0.1f, 1}, false},
      {Shape("arrow").Size({1, 0, 2}).Height(0.1f), {-0.5f, -0.05f, -1}, {0.5f, 0.05f, 1}, false},
  };
}

bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; }

}  // namespace

TEST(Mesh, EveryShapeHasItsSizeAndFacesOutward) {
  for (bool flat : {false, true})
    for (ShapeCase c : Cases()) {
      SCOPED_TRACE(c.spec.shape + (flat ? " flat" : ""));
      // The same bounds must hold with flat shading, so the case is a copy that can be changed
      // here.
      c.spec.flat = flat;
      MeshData m;
      ASSERT_TRUE(BuildProceduralMesh(c.spec, m));
      ASSERT_GT(m.triangleCount(), 0u);
      EXPECT_TRUE(Near(m.boundsMin, c.min) && Near(m.boundsMax, c.max));
      Vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
      int wrongWay = 0, inward = 0;
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& d = m.vertices[m.indices[i + 2]];
        // The order of the three corners decides which way this product points, so it stands for
        // the winding.
        Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        // A triangle without area, such as one collapsed to a line, has no direction to test.
        if (glm::length(n) < 1e-8f) continue;
        if (glm::dot(n, a.normal + b.normal + d.normal) <= 0) ++wrongWay;
        // In a convex shape each face looks away from the centre. A ring's inner wall looks
        // towards it, so such shapes get only the test against their normals.
        if (c.convex && glm::dot(n, (a.position + b.position + d.position) / 3.0f - centre) <= 0) ++inward;
      }
      EXPECT_EQ(wrongWay, 0) << "winding against the normals";
      EXPECT_EQ(inward, 0) << "triangles facing into a convex shape";
    }
}

TEST(Mesh, FlatShadingGivesEachFaceItsOwnNormal) {
  MeshData m;
  // A smooth sphere would have different normals at the corners of a triangle; flat shading makes
  // all three equal.
  BuildProceduralMesh(Shape("sphere").Segments(8).Rings(4).Flat(), m);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    EXPECT_EQ(m.vertices[m.indices[i]].normal, m.vertices[m.indices[i + 1]].normal);
    EXPECT_EQ(m.vertices[m.indices[i]].normal, m.vertices[m.indices[i + 2]].normal);
  }
}

TEST(Mesh, LibraryBuildsEachSpecOnceAndAnUnknownShapeIsABox) {
  // Declared before the library, which reports to it through the pointer, so that it is destroyed
  // after it.
  Log log;
  MeshLibrary lib(&log);
  MeshId a = lib.Find(Shape("sphere").Radius(1));
  EXPECT_EQ(lib.Find(Shape("sphere").Radius(1)), a);
  EXPECT_NE(lib.Find(Shape("sphere").Radius(2)), a);
  MeshId bad = lib.Find(Shape("teapot"));
  // The second lookup of the same unknown shape must not report it again: one error for both.
  lib.Find(Shape("teapot"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // Six faces of two triangles each.
  EXPECT_EQ(lib.Get(bad).triangleCount(), 12u);
}

TEST_F(RenderFixture, BlendShapesMorphBetweenShapesOfOneTopology) {
  GameObject* o = scene().CreateObject("Filler");
  auto* r = o->AddComponent<SkinnedMeshRenderer>();
  r->SetMesh(Shape("cylinder").Height(0.1f));
  r->blendShapes = {Shape("cylinder").Height(1.1f), Shape("sphere")};
  Frame();
  MeshId unmorphed = renderer->drawList().batches[0].mesh;
  // With all weights at zero no mesh of its own is made: the id is the one the library gives for
  // the plain shape.
  EXPECT_EQ(unmorphed, renderer->meshes().Find(Shape("cylinder").Height(0.1f))) << "shares the plain shape";

  r->SetBlendShapeWeight(0, 50);
  Frame();
  const MeshData& m = renderer->meshes().Get(renderer->drawList().batches[0].mesh);
  // A weight is a percentage of the way to the target: from height 0.1 to 1.1, 50 gives 0.1 + 0.5
  // * 1.0 = 0.6.
  EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 50);

  r->SetBlendShapeWeight(1, 100);  // a sphere has another vertex count: ignored
  r->SetBlendShapeWeight(5, 10);   // no such shape
  Frame();
  const MeshData& m2 = renderer->meshes().Get(renderer->drawList().batches[0].mesh);
  // Neither bad call disturbs the half-way morph set before. Between them they leave one error and
  // one warning in the log.
  EXPECT_NEAR(m2.boundsMax.y - m2.boundsMin.y, 0.6f, 1e-4f);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 1);
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 1);
}

TEST_F(RenderFixture, ModelsComposeChildRenderers) {
  GameObject* tree = BuildModel(scene(), "Tree",
                                {{"Trunk", Shape("cylinder").Radius(0.1f), Color(0.5f, 0.3f, 0.2f), {0, 0.5f, 0}},
                                 {"Crown", Shape("cone").Flat(), Color(0.2f, 0.7f, 0.3f), {0, 1.5f, 0}}});
  // Moved after the parts were made, so they have to follow as children: the crown's own (0, 1.5,
  // 0) ends up at (5, 1.5, 0).
  tree->transform().SetPosition({5, 0, 0});
  ASSERT_EQ(tree->transform().childCount(), 2);
  EXPECT_EQ(tree->transform().Find("Crown")->gameObject().GetComponent<MeshRenderer>()->material().color,
            Color(0.2f, 0.7f, 0.3f));
  EXPECT_EQ(Frame().instances, 2);
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  // The draw order of the two parts is not fixed here, so either instance may be the crown.
  EXPECT_TRUE(Near(Vec3(drawn[1].model[3]), {5, 1.5f, 0}) || Near(Vec3(drawn[0].model[3]), {5, 1.5f, 0}));
}
