// The pad standing for a station still for sale. Any body stepping on its trigger
// volume offers the station (the HUD opens the purchase panel); once bought the pad
// sinks into the ground and hides.
#pragma once
#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/TextLabel.h"
#include "game/core/GameTypes.h"

namespace game {

class Station;

class LockStation : public eng::Component {
 public:
  eng::Ref<eng::TextLabel> nameText;
  game::StationMode id = game::StationMode::Collecter;
  eng::Ref<game::Station> mainStation;

  static void Fields(eng::FieldList<LockStation>& f) {
    TIDY_FIELD(f, nameText);
    TIDY_FIELD(f, id);
    TIDY_FIELD(f, mainStation);
  }

  // A station bought on this island before a restart is bought again, without a charge.
  void Start() override;
  void Init(game::StationMode stationId, game::Station* station, const std::string& name);
  // Sinks 5 units in half a second, then hides.
  void Unlock();

  void OnTriggerEnter(eng::Collider& other) override { Offer(true); }
  void OnTriggerExit(eng::Collider& other) override { Offer(false); }

 private:
  void Offer(bool enter);
  eng::Routine Sink();
};

}  // namespace game
