// The build area of a level: finds its build zones and starts them, keeps each zone's
// completion fraction and publishes their average (StarsPresetnChanged) after every
// brick; the HUD's stars and the end gate follow it. Each zone completed chimes; when
// the last one completes it starts the completion show.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"

namespace game {
class CurrencyManager;
}

namespace CreateSystem {

class CreateComplementary;
class CreateZone;

class CreateManager : public eng::Component {
 public:
  std::vector<eng::Ref<CreateZone>> createZones;
  eng::Ref<CreateComplementary> complementary;  // the completion show
  float height = 5;                             // where the show is placed; the zones' art sinks this much (plus 0.1)
  bool testFind = false;
  eng::Ref<game::CurrencyManager> currencyManager;
  int totalComplete = 0;
  std::vector<float> presents;  // each zone's completion, by zone id
  float totalPresent = 0;       // their average

  static void Fields(eng::FieldList<CreateManager>& f);

  void Start() override;

  float Height() const { return height; }
  float TotalPresent() const { return totalPresent; }
  int TotalComplete() const { return totalComplete; }
  const std::vector<eng::Ref<CreateZone>>& Zones() const { return createZones; }

  void OnCompleteZone(int id);
  void SetPresent(int id, float present);
};

}  // namespace CreateSystem
