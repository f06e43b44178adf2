// Finding components by a class they have: the kept answers per concrete class must give
// the same pointer dynamic_cast does, also where the class lies at an offset in the
// component (several bases), and nothing for a component that is not one.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {
struct Labelled {  // first base: the component part lies past it
  virtual ~Labelled() = default;
  int label = 5;
};
struct Pickable {
  virtual ~Pickable() = default;
  virtual int Weight() const = 0;
};
struct Crate : Labelled, Component, Pickable {
  int Weight() const override { return 3; }
};
struct Barrel : Component, Pickable {
  int Weight() const override { return 7; }
};
struct Plain : Component {};
}  // namespace

TEST(ComponentCast, KeptAnswersMatchDynamicCastAtEveryOffset) {
  Engine engine;
  engine.registry().Register<Crate>("Crate");
  engine.registry().Register<Barrel>("Barrel");
  engine.registry().Register<Plain>("Plain");
  Scene& scene = engine.activeScene();
  std::vector<Component*> made;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = scene.CreateObject("Thing");
    made.push_back(o->AddComponent<Plain>());
    made.push_back(i == 1 ? static_cast<Component*>(o->AddComponent<Barrel>()) : o->AddComponent<Crate>());
  }
  // Twice round: the first answer for each class is worked out, the later ones kept.
  for (int round = 0; round < 2; ++round)
    for (Component* c : made) {
      EXPECT_EQ(ComponentCast<Pickable>(c), dynamic_cast<Pickable*>(c));
      EXPECT_EQ(ComponentCast<Labelled>(c), dynamic_cast<Labelled*>(c));
      EXPECT_EQ(ComponentCast<Crate>(c), dynamic_cast<Crate*>(c));
    }
  EXPECT_EQ(ComponentCast<Pickable>(static_cast<Component*>(nullptr)), nullptr);

  std::vector<int> weights;
  for (size_t i = 0; i < made.size(); i += 2)  // past each object's Plain to its Crate or Barrel
    weights.push_back(made[i]->gameObject().GetComponent<Pickable>()->Weight());
  EXPECT_EQ(weights, (std::vector<int>{3, 7, 3}));
  const std::vector<Crate*> crates = scene.FindObjectsOfType<Crate>();
  ASSERT_EQ(crates.size(), 2u);
  EXPECT_EQ(crates[0], made[1]);
  EXPECT_EQ(crates[1], made[5]);
  GameObject& first = made[0]->gameObject();
  ASSERT_NE(first.GetComponent<Labelled>(), nullptr);
  EXPECT_EQ(first.GetComponent<Labelled>()->label, 5);
  EXPECT_EQ(first.GetComponent<Pickable>()->Weight(), 3);
  EXPECT_EQ(made[3]->gameObject().GetComponent<Labelled>(), nullptr);  // the barrel's
}
