/*
 * Connects a pad with the station it stands for. Stepping on or off only reports an offer on the
 * event bus; a purchase arrives through Station::Unlock, which calls Unlock here before it raises
 * the station. Start takes the same route when the save already lists the station.
 */
#include "game/stations/LockStation.h"

#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiBinding.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/stations/Station.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;

void LockStation::Start() {
  Station* station = mainStation.get();
  if (!station) return;
  const Quillfern::Utilities::SaveSystem save(engine());
  if (save.StationBought(engine().activeSceneName(), eng::ObjectPath(station->gameObject()))) station->Unlock();
}

void LockStation::Init(game::StationMode stationId, Station* station, const std::string& name) {
  if (nameText) nameText->SetText(name);
  mainStation = station;
  id = stationId;
}

void LockStation::Unlock() { StartRoutine(Sink()); }

void LockStation::Offer(bool enter) {
  if (EventManager* bus = EventManager::instance.get()) bus->EnterUnlockStation(id, mainStation.get(), enter);
}

eng::Routine LockStation::Sink() {
  float t = 0;
  const Vec3 start = transform().position();
  const Vec3 end = start - eng::vec3::Up * 5.0f;
  while (t < 1) {
    t += time().deltaTime * 2;
    transform().SetPosition(eng::Lerp(start, end, t));
    co_await eng::NextFrame();
  }
  // The last step can carry t past 1, so the pad is put exactly on its end point before it hides.
  transform().SetPosition(end);
  gameObject().SetActive(false);
}

}  // namespace game
