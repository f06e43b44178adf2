// Puts robots to work when it goes live: binds each to the station and sets its
// level. On a station kept behind a lock pad it works from the moment the station is
// bought; without a station it only raises the robots' level (an upgrade bought at a
// pad). The robots wait until the bought station has risen out of the ground.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"

namespace game {

class AiMachine;
class Station;

class RobotDock : public eng::Component {
 public:
  eng::Ref<game::Station> station;  // the station the robots serve; none for an upgrade
  std::vector<eng::Ref<game::AiMachine>> robots;
  int level = 0;         // set on every robot when 1 or more
  float startDelay = 0;  // seconds before the robots start

  static void Fields(eng::FieldList<RobotDock>& f);

  void Start() override;

 private:
  eng::Routine Launch();
};

}  // namespace game
