// The player's record: the container's full and empty flags and the event they raise.
#include "game/player/REF.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/EventManager.h"

using Quillfern::Managers::EventManager;

namespace {
// Keeps the payloads in the order they were raised, so a missing event and a repeated one both
// show up in the comparison. It unsubscribes when disabled because the event is static and
// outlives the test's engine.
struct FullListener : eng::Component {
  std::vector<bool> heard;
  void CountainerFull(bool full) { heard.push_back(full); }
  void OnDisable() override { EventManager::CountainerFull.Unsubscribe(this, &FullListener::CountainerFull); }
};
}  // namespace

// The rows share one REF and depend on their order, as an event is due when the full flag differs
// from the one the row before left. Thus 10/10 raises true once, 12/10 stays silent, and 9/10
// raises false. A negative amount counts as empty.
TEST(Ref, TheFullEventIsRaisedOnlyWhenTheLoadCrossesTheCapacity) {
  eng::Engine engine;
  auto* listener = engine.activeScene().CreateObject("Hud")->AddComponent<FullListener>();
  EventManager::CountainerFull.Subscribe(listener, &FullListener::CountainerFull);
  PlayerSystem::REF ref;
  struct Step {
    int amount, max;
    std::vector<bool> raised;
    bool full, empty;
  } steps[] = {
      {0, 10, {}, false, true},      {5, 10, {}, false, false},     {10, 10, {true}, true, false},
      {10, 10, {}, true, false},     {12, 10, {}, true, false},     {9, 10, {false}, false, false},
      {3, 10, {}, false, false},     {-2, 10, {}, false, true},     {10, 12, {}, false, false},
      {12, 12, {true}, true, false}, {0, 12, {false}, false, true},
  };
  for (auto& s : steps) {
    const std::string what = std::to_string(s.amount) + "/" + std::to_string(s.max);
    listener->heard.clear();
    ref.SetCountainer(s.amount, s.max);
    EXPECT_EQ(listener->heard, s.raised) << what;
    EXPECT_EQ(ref.countainerFull, s.full) << what;
    EXPECT_EQ(ref.CountainerIsNotFull(), !s.full) << what;
    EXPECT_EQ(ref.CountainerEmpty(), s.empty) << what;
  }
}

// Without a container, CountainerHead falls back to the head's position. The head is moved off the
// origin before that check, so a default zero vector can't pass for it.
TEST(Ref, HeadPicksTheToolsMouthWhenHoldingATool) {
  eng::Engine engine;
  PlayerSystem::REF ref;
  ref.head = &engine.activeScene().CreateObject("Head")->transform();
  ref.toolHead = &engine.activeScene().CreateObject("ToolHead")->transform();
  EXPECT_EQ(ref.Head(true), ref.toolHead.get());
  EXPECT_EQ(ref.Head(false), ref.head.get());
  EXPECT_EQ(ref.CountainerTrans(), nullptr) << "no container yet";
  ref.head->SetPosition({0, 1.5f, 0});
  EXPECT_EQ(ref.CountainerHead(), eng::Vec3(0, 1.5f, 0)) << "pieces head for the head point meanwhile";
}
