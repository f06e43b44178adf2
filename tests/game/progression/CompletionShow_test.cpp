// The completion show: what appears when, and where each object ends.
#include <map>
#include <string>

#include "tests/game/progression/BuildWorld.h"

namespace build_test {

// Builds a completion show by hand, runs it frame by frame and notes when each child of the show
// first becomes active. A test calls Make, fills the lists with Add, calls Begin and then
// Complete, and then lets Watch fill shownAt. Make has to come first, because Add and Watch go
// through the show pointer. The recorded times are absolute, so each timing test keeps its own
// start and subtracts it.
struct Show : BuildWorld {
  CreateComplementary* show = nullptr;
  std::map<std::string, float> shownAt;  // object name -> first time seen shown

  // The object becomes a direct child of the show because Watch looks only at direct children.
  // Names must differ within a test, since the name is the key in shownAt.
  eng::Transform* Add(std::vector<eng::Ref<eng::Transform>>& list, const std::string& name, Vec3 at) {
    GameObject* o = scene().CreateObject(name, &show->transform());
    o->transform().SetLocalPosition(at);
    list.emplace_back(&o->transform());
    return &o->transform();
  }
  void Make() {
    show = scene().CreateObject("Show")->AddComponent<CreateComplementary>();
    show->celebrationEffect = scene().CreateObject("Confetti", &show->transform());
    show->justApearedList.emplace_back(scene().CreateObject("Ground", &show->transform()));
  }
  // Each wait ends in the first frame that reaches it, so `waits` waits may each run
  // up to a frame late.
  static void ExpectAbout(float at, float expected, int waits, const std::string& what) {
    EXPECT_GE(at, expected - 1e-4f) << what;
    EXPECT_LE(at, expected + waits * kFrame + 1e-4f) << what;
  }
  void Watch(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      engine.Frame(kFrame);
      // The look comes after the frame, and only the first sighting is stored, so hiding and
      // showing an object again would not move its time.
      for (eng::Transform* child : show->transform().children())
        if (child->gameObject().activeSelf() && !shownAt.count(child->gameObject().name()))
          shownAt[child->gameObject().name()] = Now();
    }
  }
};

TEST_F(Show, EmptyListsShowTheGroupAndTheCelebrationAfterTheDelay) {
  Make();
  Begin();
  EXPECT_FALSE(show->justApearedList[0]->activeSelf());
  const float start = Now();
  show->Complete();
  Watch(1);
  ASSERT_TRUE(shownAt.count("Ground") && shownAt.count("Confetti"));
  EXPECT_NEAR(shownAt["Ground"] - start, 0.7f, kFrame);
  EXPECT_FLOAT_EQ(shownAt["Confetti"], shownAt["Ground"]) << "nothing to wait for in between";
}

TEST_F(Show, ObjectsComeLastFirstInTurnAndEndWhereTheyWereLaidOut) {
  Make();
  for (int i = 0; i < 3; ++i) Add(show->completingObjects, "Finish" + std::to_string(i), {i * 2.0f, 0, 0});
  eng::Transform* tree = Add(show->trees, "Tree0", {0, 0, 4});
  tree->SetLocalEulerAngles({0, 30, 0});
  Add(show->trees, "Tree1", {2, 0, 4});
  for (int i = 0; i < 4; ++i) {
    // Laid out at scale 2, so that ending at 1 can be told apart from keeping the laid-out scale.
    eng::Transform* plant = Add(show->plants, "Plant" + std::to_string(i), {i * 1.0f, 0, -3});
    plant->SetLocalScale(Vec3(2));
  }
  Begin();
  const Vec3 treeEnd = tree->position();
  for (eng::Transform* child : show->transform().children())
    EXPECT_FALSE(child->gameObject().activeSelf()) << child->gameObject().name() << " hidden from the start";
  const float start = Now();
  show->Complete();
  Watch(3);
  const char* order[] = {"Finish2", "Finish1", "Finish0", "Tree1", "Tree0", "Plant3", "Plant2", "Plant1", "Plant0"};
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(shownAt.count(order[i])) << order[i];
    // Object i comes after the 0.7 s delay and i gaps of 0.1 s. Finish0 has i = 2, so it is due at
    // 0.9 s and may be up to three frames late.
    ExpectAbout(shownAt[order[i]] - start, 0.7f + 0.1f * i, i + 1, order[i]);
  }
  ExpectAbout(shownAt["Confetti"] - start, 0.7f + 9 * 0.1f, 10, "celebration");
  EXPECT_LT(glm::distance(tree->position(), treeEnd), 1e-4f);
  EXPECT_NEAR(tree->eulerAngles().y, 30, 0.01f);
  EXPECT_EQ(show->plants.size() + show->trees.size() + show->completingObjects.size(), 0u) << "the lists are used up";
  EXPECT_EQ(scene().Find("Show/Plant0")->transform().localScale(), Vec3(1)) << "plants grow to 1 whatever their scale";
  EXPECT_EQ(scene().Find("Show/Finish0")->transform().localPosition(), Vec3(0, 0, 0));
}

TEST_F(Show, ATreeRisesFromBelowWhileTurning) {
  Make();
  eng::Transform* tree = Add(show->trees, "Tree", {0, 0, 0});
  Begin();
  show->Complete();
  // The only tree appears at about 0.7 s, so this stops roughly 0.3 s into its rise. It was laid
  // out unrotated, so any angle from identity comes from the turning.
  Watch(0.7f + 0.3f);
  EXPECT_LT(tree->position().y, show->transform().position().y - 1) << "still coming up";
  EXPECT_GT(eng::Angle(tree->rotation(), eng::Identity()), 1) << "turned while rising";
}

}  // namespace build_test
