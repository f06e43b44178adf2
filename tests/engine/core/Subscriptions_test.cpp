/*
 * Checks how long event handlers and interface references stay valid as components start, stop and
 * are destroyed. A small component subscribes in Start and records what it hears, so a test makes
 * one, runs a frame, raises events and reads the record. The two events live at file scope and
 * outlast each test's engine, so handlers left by one test would be counted in the next. The last
 * tests cover lookup by interface and the text given to a trace sink.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {
Event<int> scored("SubscriptionsScored");
Event<> ended("SubscriptionsEnded");

struct Hud : Component {
  std::vector<int> got;
  void Start() override {
    Subscribe(scored, &Hud::OnScored);
    Subscribe(ended, &Hud::OnEnded);
  }
  void OnScored(int v) { got.push_back(v); }
  // Records -1 so that the end event can be told apart from the scores in the same list.
  void OnEnded() { got.push_back(-1); }
};

Hud* MakeHud(Engine& engine, const char* name = "Hud") {
  auto* hud = engine.activeScene().CreateObject(name)->AddComponent<Hud>();
  // The handlers are added in Start, so without this frame the component would hear nothing.
  engine.Frame(1.0f / 60);  // Start
  return hud;
}
}  // namespace

// However the component stops (disabled, its object deactivated, its scene unloaded),
// its handlers leave the event with it, and nothing is left behind to leak.
TEST(Subscriptions, EndWhenTheComponentIsDisabledHoweverItStops) {
  const std::vector<std::string> ways = {"disabled", "deactivated", "unloaded"};
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    Engine engine;
    Hud* hud = MakeHud(engine);
    scored.Raise(3);
    ended.Raise();
    EXPECT_EQ(hud->got, (std::vector<int>{3, -1}));
    EXPECT_EQ(scored.HandlerCount(), 1u);
    if (way == "disabled") hud->SetEnabled(false);
    if (way == "deactivated") hud->gameObject().SetActive(false);
    if (way == "unloaded") engine.NewScene("Next");
    EXPECT_EQ(scored.HandlerCount(), 0u);
    EXPECT_EQ(ended.HandlerCount(), 0u);
    EXPECT_FALSE(engine.log().Contains("still subscribed", LogLevel::Error));
  }
}

TEST(Subscriptions, EachSubscribeCountsButSubscribeOnceKeepsOne) {
  Engine engine;
  Hud* hud = MakeHud(engine);
  hud->Subscribe(scored, &Hud::OnScored);      // a second one: heard twice
  hud->SubscribeOnce(scored, &Hud::OnScored);  // held already: no third
  hud->SubscribeOnce(ended, &Hud::OnEnded);
  scored.Raise(5);
  ended.Raise();
  // Two subscriptions deliver the 5 twice; the single -1 shows that SubscribeOnce added no second
  // handler for ended.
  EXPECT_EQ(hud->got, (std::vector<int>{5, 5, -1}));
  hud->SetEnabled(false);
  EXPECT_EQ(scored.HandlerCount(), 0u);
}

TEST(Subscriptions, ListenersRunAfterEveryHandlerUntilDisabled) {
  Engine engine;
  Hud* first = MakeHud(engine, "First");
  first->Listen(scored, [first] { first->got.push_back(100); });
  Hud* second = MakeHud(engine, "Second");  // subscribed after the listener was added
  scored.Raise(1);
  EXPECT_EQ(first->got, (std::vector<int>{1, 100}));
  EXPECT_EQ(second->got, (std::vector<int>{1}));
  first->SetEnabled(false);
  scored.Raise(2);
  EXPECT_EQ(first->got, (std::vector<int>{1, 100}));
  EXPECT_EQ(scored.ListenerCount(), 0u);
  // Leaves the shared event without handlers for the tests that follow.
  second->SetEnabled(false);
}

namespace {
// An interface of a lower layer, implemented by a component of a higher one.
class Counter {
 public:
  virtual int Count() const = 0;

 protected:
  // Protected and not virtual: a holder of a Counter pointer cannot delete the component through
  // it.
  ~Counter() = default;
};
struct Panel : Component, Counter {
  int Count() const override { return 7; }
};
}  // namespace

TEST(Subscriptions, InterfacesAreFoundOnEnabledComponentsAndTheirRefsSeeRemoval) {
  Engine engine;
  Scene& scene = engine.activeScene();
  EXPECT_EQ(scene.FindObjectOfType<Counter>(), nullptr);
  auto* panel = scene.CreateObject("Panel")->AddComponent<Panel>();
  Counter* found = scene.FindObjectOfType<Counter>();
  // The Counter part lies at its own offset inside Panel, so the lookup must return the converted
  // pointer, not the component's address.
  ASSERT_EQ(found, static_cast<Counter*>(panel));
  EXPECT_EQ(panel->gameObject().GetComponent<Counter>(), found);
  Ref<Counter> ref = InterfaceRef(found);
  EXPECT_EQ(ref->Count(), 7);
  panel->SetEnabled(false);
  EXPECT_EQ(scene.FindObjectOfType<Counter>(), nullptr);
  // Passing true includes disabled components, which the plain search above leaves out.
  EXPECT_EQ(scene.FindObjectOfType<Counter>(true), found);
  scene.Destroy(&panel->gameObject());
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(ref);
}

namespace named {
struct Gate;  // never complete here: the trace names it through TraceName
// Only compares the pointer with null, since Gate has no definition to read from.
std::string TraceName(const Gate* gate) { return gate ? "the gate" : "no gate"; }
}  // namespace named

TEST(Subscriptions, APayloadWithATraceNameIsNamedByIt) {
  std::vector<std::string> lines;
  EventBase::SetTraceSink([&](const std::string& name, const std::string& payload) { lines.push_back(payload); });
  Event<named::Gate*> opened("SubscriptionsGateOpened");
  // The address is borrowed from lines just to be non-null; nothing reads a Gate through it.
  opened.Raise(reinterpret_cast<named::Gate*>(&lines));
  opened.Raise(nullptr);
  // The sink is set on the class, not on one event, and refers to the local lines, so it must go
  // before they do.
  EventBase::SetTraceSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"the gate", "no gate"}));
}
