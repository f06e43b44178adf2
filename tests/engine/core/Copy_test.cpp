// Template copies: deep, with references inside the copy remapped.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {
// Holds the kinds of reference a copy has to handle: an object, a component and a list of
// transforms. notAField is left out of Fields to show that undeclared members are not carried
// over.
struct Linker : Component {
  int level = 0;
  Ref<GameObject> target;
  Ref<Linker> peer;
  std::vector<Ref<Transform>> points;
  int notAField = 7;
  // The copy knows a member through this list; one missing here keeps its initial value in the
  // copy.
  static void Fields(FieldList<Linker>& f) {
    f("level", &Linker::level)("target", &Linker::target)("peer", &Linker::peer)("points", &Linker::points);
  }
};
}  // namespace

TEST(Copy, DeepCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  Engine engine;
  engine.registry().Register<Linker>("Linker");
  Scene& scene = engine.activeScene();
  GameObject* outside = scene.CreateObject("Outside");
  GameObject* root = scene.CreateObject("Root");
  GameObject* child = scene.CreateObject("Child", &root->transform());
  child->transform().SetLocalPosition({1, 2, 3});
  child->SetTag("Point");
  auto* rootLink = root->AddComponent<Linker>();
  auto* childLink = child->AddComponent<Linker>();
  rootLink->level = 3;
  rootLink->target = child;
  rootLink->peer = childLink;
  // One list mixes a target inside the copied tree with one outside it, so remapping has to be
  // decided per element.
  rootLink->points = {&child->transform(), &outside->transform()};
  rootLink->notAField = 99;
  childLink->target = outside;

  GameObject* copy = scene.Instantiate(*root, {10, 0, 0}, Identity());
  auto* copyLink = copy->GetComponent<Linker>();
  GameObject* copyChild = &copy->transform().GetChild(0)->gameObject();
  ASSERT_NE(copyChild, child);
  EXPECT_EQ(copyLink->level, 3);
  EXPECT_EQ(copyLink->target.get(), copyChild);
  EXPECT_EQ(copyLink->peer.get(), copyChild->GetComponent<Linker>());
  EXPECT_EQ(copyLink->points[0].get(), &copyChild->transform());
  EXPECT_EQ(copyLink->points[1].get(), &outside->transform());
  EXPECT_EQ(copyChild->GetComponent<Linker>()->target.get(), outside);
  EXPECT_EQ(copyLink->notAField, 7) << "only declared fields are copied";
  EXPECT_EQ(copyChild->tag(), "Point");
  // The root is placed at (10, 0, 0) without rotation and the child keeps its local (1, 2, 3),
  // which gives (11, 2, 3).
  EXPECT_TRUE(Approximately(copyChild->transform().position(), Vec3(11, 2, 3)));
}

TEST(Copy, CopyOfAnInactiveTemplateStaysInactiveAndDoesNotRun) {
  Engine engine;
  engine.registry().Register<Linker>("Linker");
  // The last argument makes a scene that is not live, so the template's component does not count
  // as enabled though its object is active.
  Scene templates(engine, "Templates", -1, false);
  GameObject* tpl = templates.CreateObject("Piece");
  tpl->AddComponent<Linker>()->level = 2;
  GameObject* copy = engine.activeScene().Instantiate(*tpl);
  EXPECT_TRUE(copy->GetComponent<Linker>()->isActiveAndEnabled());
  EXPECT_FALSE(tpl->GetComponent<Linker>()->isActiveAndEnabled()) << "templates never go live";
  // The object's own inactive flag is copied, unlike the state of its scene.
  tpl->SetActive(false);
  GameObject* hidden = engine.activeScene().Instantiate(*tpl);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FALSE(hidden->GetComponent<Linker>()->isActiveAndEnabled());
}
