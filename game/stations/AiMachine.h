// A robot collector working for a station: it drives to the nearest piece of its
// spawner inside the station's working rectangle, sucks it up (longer for pieces above
// its level), and when full, or when nothing is left while it carries something,
// drives to the station's unloading point and turns the load into gold, a tenth of a
// gold per unit. What is left under a whole gold is kept for the next trip.
//
// It does nothing until Init binds it to a station; a RobotDock does that in a level.
#pragma once
#include "engine/core/Reflect.h"
#include "game/frame/CurrencyManager.h"

namespace eng {
class ParticleSystem;
}
namespace PlayerSystem {
class Countainer;
}
namespace Quillfern::Managers {
class GameManager;
}

namespace game {

class Piece;
class Spawner;
class Station;
class UiManager;

class AiMachine : public eng::Component {
 public:
  eng::Ref<game::Spawner> spawner;
  float thinkDelay = 1;     // seconds before each move to a piece and while idle
  float movementSpeed = 3;  // units per second
  int machineLevel = 0;
  eng::Ref<PlayerSystem::Countainer> countainer;  // the robot's own fill display
  eng::Ref<eng::ParticleSystem> suction;          // played at every piece taken; may be absent
  eng::Ref<Quillfern::Managers::GameManager> gameManager;
  eng::Ref<game::CurrencyView> uiManager;
  eng::Ref<game::Station> station;
  bool countainerFull = false;
  bool countainerNotEmpty = false;
  int seeds = 0;  // the load, in units

  static void Fields(eng::FieldList<AiMachine>& f);

  // Binds the robot to a station and starts it.
  void Init(game::Station* served);
  // Level 1 and up: shorter pauses and a faster drive. Lower levels are taken as 1.
  void SetLevel(int level);
  void SetCountainer(int amount, int max);

  game::Spawner* FindClosestSpanwer(const game::Spawner* currentSpawner) const;
  game::Piece* FindClosestPiece() const;

  // Gold this robot has added, and pieces it has taken, since the level began.
  int GoldEarned() const { return goldEarned; }
  int PiecesTaken() const { return piecesTaken; }
  int Capacity() const;

 private:
  eng::Routine Work();
  bool Take(game::Piece& piece);
  void Pay(int units);

  int goldUnits = 0;  // units towards the next gold, kept across trips
  int goldEarned = 0;
  int piecesTaken = 0;
  mutable bool warnedNoRectangle = false;
  eng::RoutineHandle work;
};

}  // namespace game
