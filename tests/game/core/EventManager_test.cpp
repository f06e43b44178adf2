// The event bus: payloads, order, unsubscription and the haptic requests of each raise.
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs/Prefs.h"
#include "game/core/SaveSystem.h"
#include "game/core/Vibration.h"
#include "game/core/VibrationManager.h"
#include "tests/game/core/HapticsProbe.h"

using namespace Quillfern::Managers;
using game::CameraShakeMode;
using game::CollectedMode;
using game::GameplayMode;

namespace {
// Hears currency changes, as a currency manager or the HUD would.
struct CurrencyListener : eng::Component {
  // Set by Listener to the name of the object that carries the component, so that heard shows
  // which handler ran.
  std::string id;
  // Borrowed from the fixture. It is null until Listener fills it in, and ChangeCurrency writes
  // through it without a check.
  std::vector<std::string>* heard = nullptr;
  // Records one line per call, such as "hud:Plant 5", so that a single list shows handlers, order
  // and payloads together.
  void ChangeCurrency(GameplayMode mode, int amount) {
    heard->push_back(id + ":" + eng::EnumName(mode) + " " + std::to_string(amount));
  }
  // CurrencyChanged is static and shared by the tests of this program, so a listener has to take
  // itself off it. One Unsubscribe drops one subscription, which is why a test that subscribes
  // twice must remove the extra one itself.
  void OnDisable() override { EventManager::CurrencyChanged.Unsubscribe(this, &CurrencyListener::ChangeCurrency); }
};

// Adds a common list of heard changes to the haptics chain, so a test can check handlers and
// pulses for the same raise.
struct Bus : HapticsProbe {
  std::vector<std::string> heard;
  // The order of these calls is the order in which handlers run. The id and the list are set
  // before Subscribe, so no raise can reach a half-filled listener. The engine's scene owns the
  // component, and the returned pointer is only for further subscribing.
  CurrencyListener* Listener(const char* id) {
    auto* l = engine.activeScene().CreateObject(id)->AddComponent<CurrencyListener>();
    l->id = id;
    l->heard = &heard;
    EventManager::CurrencyChanged.Subscribe(l, &CurrencyListener::ChangeCurrency);
    return l;
  }
};
}  // namespace

// Planting 5 makes two raises, Plant +5 and then Vacume -5. The first reaches both listeners
// before the second starts, so the list is grouped by change and not by listener.
TEST_F(Bus, PutPlantRaisesPlantsThenSeedsToEveryHandlerInOrder) {
  Listener("currency");
  Listener("hud");
  EventManager::OnPutPlant(5);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"currency:Plant 5", "hud:Plant 5", "currency:Vacume -5", "hud:Vacume -5"}));
  EXPECT_EQ(Impacts(), 0);
}

// No listener is made here. OnPutPlant then leaves no trace at all, while OnCleanPushable is
// traced even with nobody subscribed, so the one expected entry comes from the second call.
TEST_F(Bus, PutPlantWithoutHandlersRaisesNothing) {
  std::vector<std::string> traced;
  eng::EventBase::SetTraceSink([&](const std::string& e, const std::string& p) { traced.push_back(e + " " + p); });
  EventManager::OnPutPlant(5);
  EventManager::OnCleanPushable(2);
  // The sink is static and its lambda refers to the local list, so it must be cleared before the
  // test returns.
  eng::EventBase::SetTraceSink(nullptr);
  EXPECT_EQ(traced, (std::vector<std::string>{"CurrencyChanged Push, 2"}));
}

// OnUnload hands on its mode and sign as given. OnCollectSeeds and OnCleanPushable take just an
// amount and choose the mode themselves, Vacume and Push.
TEST_F(Bus, CurrencyRaisesPassTheirPayloads) {
  Listener("currency");
  EventManager::OnUnload(GameplayMode::Vacume, -12);
  EventManager::OnCollectSeeds(3);
  EventManager::OnCleanPushable(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"currency:Vacume -12", "currency:Vacume 3", "currency:Push 2"}));
}

// Subscriptions are not merged. Two for the same handler make one raise heard twice, and one
// Unsubscribe leaves the other in place, so the next raise is heard once.
TEST_F(Bus, ATwiceSubscribedHandlerRunsTwiceUntilOneUnsubscribe) {
  CurrencyListener* l = Listener("hud");
  EventManager::CurrencyChanged.Subscribe(l, &CurrencyListener::ChangeCurrency);
  EventManager::OnCleanPushable(1);
  EXPECT_EQ(heard.size(), 2u);
  EventManager::CurrencyChanged.Unsubscribe(l, &CurrencyListener::ChangeCurrency);
  heard.clear();
  EventManager::OnCleanPushable(1);
  EXPECT_EQ(heard.size(), 1u);
}

// Only what means something pulses: per-piece raises (vacuumed, sold, tokens, trash
// and bricks delivered) stay still, an opened gate is felt strongest.
TEST_F(Bus, EachRaiseAsksForItsImpact) {
  using game::ImpactType;
  // An empty impact means that the raise must play nothing.
  struct Case {
    const char* raise;
    std::function<void()> call;
    std::optional<ImpactType> impact;
  } cases[] = {
      {"OnSuccess", [] { EventManager::OnSuccess(); }, {}},
      {"OnUnloadTrash", [] { EventManager::OnUnloadTrash(); }, {}},
      {"OnGetBrick", [] { EventManager::OnGetBrick(); }, {}},
      {"OnGate", [] { EventManager::OnGate(true, nullptr); }, {}},
      {"OnCountainerFull", [] { EventManager::OnCountainerFull(true); }, {}},
      {"OnItemCollected", [] { EventManager::OnItemCollected(CollectedMode::Coin); }, {}},
      {"OnStationPosition", [] { EventManager::OnStationPosition({}, true, nullptr); }, {}},
      {"OnUseBrick", [] { EventManager::OnUseBrick({}); }, {}},
      {"OnPickTool", [] { EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, true); }, ImpactType::Light},
      {"OnPickTool reset", [] { EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, false); }, {}},
      {"OnEnterBoat", [] { EventManager::OnEnterBoat(nullptr); }, ImpactType::Medium},
      {"OnUnload", [] { EventManager::OnUnload(GameplayMode::Vacume, -12); }, {}},
      {"OnCollectSeeds", [] { EventManager::OnCollectSeeds(2); }, {}},
      {"OnPutPlant", [] { EventManager::OnPutPlant(2); }, {}},
      {"OnCleanPushable", [] { EventManager::OnCleanPushable(2); }, {}},
      {"OnShakeCamera", [] { EventManager::OnShakeCamera(CameraShakeMode::Heavy); }, ImpactType::Medium},
      {"OnStarsPresentChanged", [] { EventManager::OnStarsPresentChanged(0.5f); }, {}},
      {"OnReachLevelTarget", [] { EventManager::OnReachLevelTarget(nullptr); }, {}},
      {"OnExplodeGate", [] { EventManager::OnExplodeGate(nullptr); }, ImpactType::Heavy},
  };
  // The total and the count by kind are both checked: a total of 1 with 1 of the expected kind
  // leaves no room for a second pulse of another kind.
  for (auto& c : cases) {
    // Without this wait a pulse could be held back as a repeat of the previous case's. The
    // recorder is cleared after the frame, so only what the call itself plays is counted.
    engine.Frame(Vibration::kRepeatSeconds + 1);  // past the gate's memory of the last pulse
    ClearImpacts();
    c.call();
    EXPECT_EQ(Impacts(), c.impact ? 1 : 0) << c.raise;
    if (c.impact) {
      EXPECT_EQ(Impacts(*c.impact), 1) << c.raise;
    }
  }
}

// Both the saved setting and the gate's own state are switched. The camera shake is the telling
// raise, as it plays a Medium impact when vibration is on.
TEST_F(Bus, VibrationOffCallsTheHandlersAndPlaysNothing) {
  Quillfern::Utilities::SaveSystem(engine).ToggleVibration();
  gate->ToggleVibration();
  Listener("currency");
  EventManager::OnCollectSeeds(4);
  EventManager::OnShakeCamera(CameraShakeMode::Heavy);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(Impacts(), 0);
}

// The fixture's gate pointer must not be used after this Destroy. The frame runs before the raises
// to let the engine finish the removal.
TEST_F(Bus, WithoutAGateRaisesStillReachTheirHandlers) {
  engine.activeScene().Destroy(&gate->gameObject());
  engine.Frame(0.01f);
  Listener("currency");
  EventManager::OnCollectSeeds(4);
  EventManager::OnShakeCamera(CameraShakeMode::Heavy);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(Impacts(), 0);
}

// Fixes the text of a trace: enums by name, objects by their scene name, a missing object as null,
// vectors in parentheses. The event's name can differ from the method's, as OnStationPosition is
// traced as OnStation.
TEST_F(Bus, EveryRaiseIsTracedWithItsPayload) {
  std::vector<std::string> traced;
  eng::EventBase::SetTraceSink(
      [&](const std::string& e, const std::string& p) { traced.push_back(e + "(" + p + ")"); });
  EventManager::OnShakeCamera(CameraShakeMode::Heavy);
  EventManager::OnPickTool(game::ToolKind::Sweeper, &gate->gameObject(), true);
  EventManager::OnStationPosition({1, 2, 3}, false, nullptr);
  eng::EventBase::SetTraceSink(nullptr);
  EXPECT_EQ(traced, (std::vector<std::string>{"ShakeCamera(Heavy)", "PickTool(Sweeper, Gate, true)",
                                              "OnStation((1, 2, 3), false, null)"}));
}

// EnterUnlockStation is called on an object, unlike the other raises here. Adding the component is
// enough to set the instance, with no frame or Init in between. The expected event name is
// compared letter by letter, so its spelling matters.
TEST_F(Bus, UnlockPadsGoThroughTheInstance) {
  auto* bus = engine.activeScene().CreateObject("Events")->AddComponent<EventManager>();
  EXPECT_EQ(EventManager::instance.get(), bus);
  std::vector<std::string> traced;
  eng::EventBase::SetTraceSink(
      [&](const std::string& e, const std::string& p) { traced.push_back(e + "(" + p + ")"); });
  EventManager::instance->EnterUnlockStation(game::StationMode::Idle, nullptr, true);
  eng::EventBase::SetTraceSink(nullptr);
  EXPECT_EQ(traced, (std::vector<std::string>{"OnUnockStation(Idle, null, true)"}));
}
