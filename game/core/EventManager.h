// The game's static event bus. Components that hold no reference to each other meet
// here: a raiser calls one of the raise operations below, and every handler subscribed
// to the matching event runs at once, in subscription order.
//
//   Subscribe(EventManager::CurrencyChanged, &Hud::ChangeCurrency);  // in Start
//   EventManager::OnCollectSeeds(3);
//
// The handler lists are static and outlive scenes; a component's subscriptions are its
// own and end when it is disabled (eng::Component::Subscribe). Several raises also ask
// the haptics gate for an impact, which it plays only while vibration is on.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class GameObject;
}
namespace PlayerSystem {
class BoatSystem;
std::string TraceName(const BoatSystem* boat);
}  // namespace PlayerSystem
namespace game {
class GateSystem;
class Station;
// Traces name the objects the events carry by these; each is defined beside its class,
// in a folder above this one.
std::string TraceName(const GateSystem* gate);
std::string TraceName(const Station* station);
}  // namespace game

namespace Quillfern::Managers {

class EventManager : public eng::Component {
 public:
  // The bus component of the running level; only EnterUnlockStation needs it.
  static inline eng::Ref<EventManager> instance;

  static inline eng::Event<> Success{"Success"};
  static inline eng::Event<> UnloadTrash{"UnloadTrash"};
  static inline eng::Event<> GetBrick{"GetBrick"};
  static inline eng::Event<bool, game::GateSystem*> GateSystemEnter{"GateSystemEnter"};
  static inline eng::Event<bool> CountainerFull{"CountainerFull"};
  static inline eng::Event<game::CollectedMode> ItemCollected{"ItemCollected"};
  static inline eng::Event<eng::Vec3, bool, game::Station*> OnStation{"OnStation"};
  static inline eng::Event<eng::Vec3> UseBrick{"UseBrick"};
  static inline eng::Event<game::ToolKind, eng::GameObject*, bool> PickTool{"PickTool"};
  static inline eng::Event<PlayerSystem::BoatSystem*> OnBoat{"OnBoat"};
  static inline eng::Event<game::GameplayMode, int> CurrencyChanged{"CurrencyChanged"};
  static inline eng::Event<game::StationMode, game::Station*, bool> OnUnockStation{"OnUnockStation"};
  static inline eng::Event<game::CameraShakeMode> ShakeCamera{"ShakeCamera"};
  static inline eng::Event<float> StarsPresetnChanged{"StarsPresetnChanged"};
  static inline eng::Event<game::GateSystem*> ReachedToTargetLevel{"ReachedToTargetLevel"};
  static inline eng::Event<game::GateSystem*> ExplodeTarget{"ExplodeTarget"};

  void Awake() override { instance = this; }

  static void OnSuccess();
  static void OnUnloadTrash();
  static void OnGetBrick();
  static void OnGate(bool enter, game::GateSystem* gateSystem);
  static void OnCountainerFull(bool full);
  static void OnItemCollected(game::CollectedMode mode);
  static void OnStationPosition(eng::Vec3 position, bool enter, game::Station* station);
  static void OnUseBrick(eng::Vec3 dropPosition);
  static void OnPickTool(game::ToolKind toolKind, eng::GameObject* obj, bool picked);
  static void OnEnterBoat(PlayerSystem::BoatSystem* boatPoint);
  static void OnUnload(game::GameplayMode mode, int amount);
  static void OnCollectSeeds(int amount);
  // A plant put down: the plants go up and the seeds go down by the same amount.
  static void OnPutPlant(int amount);
  static void OnCleanPushable(int amount);
  void EnterUnlockStation(game::StationMode id, game::Station* mainStation, bool enter);
  static void OnShakeCamera(game::CameraShakeMode mode);
  static void OnStarsPresentChanged(float starsPresent);
  static void OnReachLevelTarget(game::GateSystem* gate);
  static void OnExplodeGate(game::GateSystem* gate);

 private:
  static void Haptic(game::ImpactType type);
};

}  // namespace Quillfern::Managers
