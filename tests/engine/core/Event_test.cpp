/*
 * Tests events that call member functions of components, and the text traced when they are raised.
 * Listener is the common receiver: it records values in order, negated in Other so that the two
 * handlers can be told apart, and two more of its handlers change the event while it is being
 * raised. The tests cover subscribing and removal, handlers whose object has gone, callbacks
 * attached to an event found by name, and the wording of payloads.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {
struct Listener : Component {
  std::vector<int> got;
  // Must be set before a raise reaches SubscribeOther or UnsubscribeSelf, which use it unchecked.
  Event<int>* event = nullptr;
  void OnValue(int v) { got.push_back(v); }
  void Other(int v) { got.push_back(-v); }
  void SubscribeOther(int) { event->Subscribe(this, &Listener::Other); }
  void UnsubscribeSelf(int) { event->Unsubscribe(this, &Listener::OnValue); }
};
}  // namespace

TEST(Event, SubscribeAppendsAndUnsubscribeRemovesTheLastEqualEntry) {
  Engine engine;
  auto* a = engine.activeScene().CreateObject("A")->AddComponent<Listener>();
  auto* b = engine.activeScene().CreateObject("B")->AddComponent<Listener>();
  Event<int> e("Test");
  e.Subscribe(a, &Listener::OnValue);
  e.Subscribe(b, &Listener::OnValue);
  e.Subscribe(a, &Listener::OnValue);
  e.Raise(1);
  EXPECT_EQ(a->got, (std::vector<int>{1, 1}));
  // The list is a, b, a; one call removes one entry, so a is still subscribed once and two
  // handlers remain.
  e.Unsubscribe(a, &Listener::OnValue);
  e.Unsubscribe(a, &Listener::Other);  // not there: nothing happens
  EXPECT_EQ(e.HandlerCount(), 2u);
  a->got.clear();
  b->got.clear();
  std::vector<std::string> order;
  e.Raise(2);
  EXPECT_EQ(a->got, (std::vector<int>{2}));
  EXPECT_EQ(b->got, (std::vector<int>{2}));
  e.Clear();
}

TEST(Event, ChangesDuringARaiseTakeEffectAfterIt) {
  Engine engine;
  auto* a = engine.activeScene().CreateObject("A")->AddComponent<Listener>();
  Event<int> e("Test");
  a->event = &e;
  e.Subscribe(a, &Listener::UnsubscribeSelf);
  e.Subscribe(a, &Listener::OnValue);
  e.Subscribe(a, &Listener::SubscribeOther);
  e.Raise(5);
  EXPECT_EQ(a->got, (std::vector<int>{5})) << "the raise calls the handlers listed when it began";
  a->got.clear();
  // The list is now UnsubscribeSelf, SubscribeOther, Other. OnValue is gone, and the second Other
  // added during this raise has to wait, so a single -6 is recorded.
  e.Raise(6);
  EXPECT_EQ(a->got, (std::vector<int>{-6}));
  e.Clear();
}

TEST(Event, HandlersOfRemovedObjectsAreSkippedAndReported) {
  Engine engine;
  static Event<int> leaky("Leaky");
  auto* a = engine.activeScene().CreateObject("A")->AddComponent<Listener>();
  leaky.Subscribe(a, &Listener::OnValue);
  // Starting another scene removes the listener without an Unsubscribe, so a must not be used from
  // here on.
  engine.NewScene("Next");
  leaky.Raise(1);  // must not touch the removed listener
  EXPECT_TRUE(engine.log().Contains("still subscribed to Leaky", LogLevel::Error));
  EXPECT_EQ(leaky.HandlerCount(), 0u);
}

TEST(Event, RaisesAreTracedWithTheirPayload) {
  std::vector<std::string> lines;
  EventBase::SetTraceSink(
      [&](const std::string& name, const std::string& payload) { lines.push_back(name + "(" + payload + ")"); });
  Event<bool, int, float> e("Mixed");
  e.Raise(true, 3, 2.5f);
  // The sink belongs to the class, not to e, and captures lines by reference, so it is taken away
  // before lines goes out of scope.
  EventBase::SetTraceSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"Mixed(true, 3, 2.5)"}));
}

TEST(Event, ListenersFoundByNameRunAfterTheHandlersUntilTheyLeave) {
  Engine engine;
  auto* a = engine.activeScene().CreateObject("A")->AddComponent<Listener>();
  Event<int> e("NamedForListening");
  e.Subscribe(a, &Listener::OnValue);
  EventBase* found = EventBase::Find("NamedForListening");
  ASSERT_EQ(found, &e);
  EXPECT_EQ(EventBase::Find("NoSuchEventAnywhere"), nullptr);
  // Its address serves as the key: one Unlisten with it removes both callbacks.
  int owner = 0;
  found->Listen(&owner, [&] { a->got.push_back(100); });
  found->Listen(&owner, [&] { a->got.push_back(200); });
  e.Raise(1);
  EXPECT_EQ(a->got, (std::vector<int>{1, 100, 200}));
  found->Unlisten(&owner);
  e.Raise(2);
  EXPECT_EQ(a->got, (std::vector<int>{1, 100, 200, 2}));
  e.Clear();
}

// Trace lines must read as they did when payloads went through a stream.
TEST(Event, TraceTextWritesNumbersAsAStreamDoes) {
  auto streamed = [](auto v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  // A stream keeps six significant digits by default: 123456 stays as it is, while 1234567 becomes
  // 1.23457e+06.
  for (float v : {0.0f, -0.0f, 1.0f, 0.1f, 1.5f, -2.25f, 1e-7f, 123456.0f, 1234567.0f, 3.14159265f, 1e30f})
    EXPECT_EQ(TraceText(v), streamed(v)) << v;
  for (double v : {0.1, 1e100, 2.0 / 3.0, 100000.0, 1e6}) EXPECT_EQ(TraceText(v), streamed(v)) << v;
  for (int v : {0, -1, 42, 2147483647}) EXPECT_EQ(TraceText(v), streamed(v));
  EXPECT_EQ(TraceText(uint64_t{18446744073709551615u}), "18446744073709551615");
  EXPECT_EQ(TraceText(char('x')), "x");
  EXPECT_EQ(TraceText(Vec3(0.5f, -1, 1e-7f)), "(0.5, -1, 1e-07)");
}
