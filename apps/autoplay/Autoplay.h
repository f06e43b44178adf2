// A bot that plays a level the way a person does: it drags the floating joystick toward
// where it wants to go and presses the HUD's buttons by name. It reads the game's state
// only to decide where to go: the nearest piece it can take, the collector when the bag
// is full, the upgrade station when an upgrade is affordable, a way gate it can pay, and
// the pier once the target gate is open. On the success panel it lets go and, after a
// pause, presses Continue.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "apps/autoplay/LevelSkills.h"
#include "apps/autoplay/MachineGoals.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace tidy {

class Autoplay {
 public:
  // Screen point where the thumb rests, as a fraction of the screen.
  float anchorX = 0.5f;
  float anchorY = 0.56f;  // above the dock and the gate panels, below the counters
  bool continueAfterSuccess = true;

  // The platform's hook: sets this frame's pointer (the platform's own is dropped) and
  // adds its presses to input.
  void operator()(eng::Engine& engine, eng::InputFrame& input);

 private:
  struct Goal {
    bool move = false;
    eng::Vec3 point{0};
    std::string press;  // a button to press once the pointer is up
    bool tap = false;   // a tap on the screen once the pointer is up
    eng::Vec2 tapAt{0};
  };

  struct Turn;  // what one frame's decision reads
  // A rule of the bot's priorities: its goal, or nothing to let the next one decide.
  using Rule = std::optional<Goal> (Autoplay::*)(Turn& turn);

  Goal Decide(eng::Engine& engine);
  std::optional<Goal> GrantConsent(Turn& turn);
  std::optional<Goal> CloseFinale(Turn& turn);
  std::optional<Goal> AwaitPlayer(Turn& turn);
  std::optional<Goal> ForgetLastLevel(Turn& turn);
  std::optional<Goal> ContinueAfterSuccess(Turn& turn);
  std::optional<Goal> StayAboard(Turn& turn);
  std::optional<Goal> FinishDetour(Turn& turn);
  std::optional<Goal> WatchCompletion(Turn& turn);
  std::optional<Goal> SailOff(Turn& turn);
  std::optional<Goal> LayLand(Turn& turn);
  std::optional<Goal> FetchTool(Turn& turn);
  std::optional<Goal> SpotPickup(Turn& turn);
  std::optional<Goal> Unload(Turn& turn);
  std::optional<Goal> RunMachineErrand(Turn& turn);
  std::optional<Goal> BuyUpgrade(Turn& turn);
  std::optional<Goal> Build(Turn& turn);
  std::optional<Goal> PayWayGate(Turn& turn);
  std::optional<Goal> TendGarden(Turn& turn);
  std::optional<Goal> TakePickup(Turn& turn);
  // A goal walked to on foot: a leg that gets nowhere sends the bot round.
  Goal Walk(const Turn& turn, eng::Vec3 to);
  Goal Noted(const Turn& turn, Goal goal);
  void Steer(eng::Engine& engine, eng::InputFrame& input, const Goal& goal);
  void Release(eng::InputFrame& input);
  void Tap(eng::Engine& engine, eng::InputFrame& input, eng::Vec2 at);
  void NoteProgress(eng::Engine& engine, eng::Vec3 at, eng::Vec3 toward);

  uint64_t sceneLoads_ = 0;  // the engine's count at the level being played
  bool held_ = false;
  eng::Vec2 anchor_{0};
  // Stuck detection: where the character was when the current leg began.
  eng::Vec3 legStart_{0};
  double legTime_ = 0;
  int skipPiece_ = 0;  // pieces to pass over while steering round an obstacle
  // The pickup walked to: kept while it lies there, so two about as near don't take
  // turns and leave the character dithering between them.
  bool hasPickup_ = false;
  eng::Vec3 pickup_{0};
  eng::Vec3 detourPoint_{0};
  double detourUntil_ = -1;
  float detourSide_ = 1;
  double successTime_ = -1;
  double pressTime_ = -1;
  PiecePlan sweepPlan_;
  GardenPlan gardenPlan_;
  machines::Planner machines_;
};

}  // namespace tidy
