/*
 * Start warns about missing data but carries on; Launch does the work as a routine so that the
 * delay can pass first.
 */
#include "game/stations/RobotDock.h"

#include "engine/core/Engine.h"
#include "game/stations/AiMachine.h"
#include "game/stations/Station.h"

namespace game {

void RobotDock::Fields(eng::FieldList<RobotDock>& f) {
  TIDY_FIELD(f, station);
  TIDY_FIELD(f, robots);
  TIDY_FIELD(f, level);
  TIDY_FIELD(f, startDelay);
}

void RobotDock::Start() {
  if (robots.empty()) WarnData("robots", "is empty; no robot comes out");
  if (!station && level < 1) WarnData("station", "neither a station nor a level (field level) is set; it does nothing");
  StartRoutine(Launch());
}

eng::Routine RobotDock::Launch() {
  if (startDelay > 0) co_await eng::WaitSeconds(startDelay);
  for (auto& robot : robots) {
    if (!robot) continue;
    if (station) robot->Init(station.get());
    // A level of 0 leaves each robot's own level alone, so a dock can bind robots without changing
    // them.
    if (level >= 1) robot->SetLevel(level);
  }
}

}  // namespace game
