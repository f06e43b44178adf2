// The HUD in one line of words, for a screen reader: the island, the gold, the tank and
// the hints on show. Written to the platform's SpokenSummary, when there is one, at
// most twice a second and only when it reads differently.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class HudSummary : public eng::Component {
 public:
  static void Fields(eng::FieldList<HudSummary>& f) {}

  void Update() override;
  std::string Line() const;

 private:
  float wait_ = 0;
};

}  // namespace game
