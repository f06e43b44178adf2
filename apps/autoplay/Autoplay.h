// A bot that plays a level the way a person does: it drags the floating joystick toward
// where it wants to go and presses the HUD's buttons by name. It reads the game's state
// only to decide where to go: the nearest piece it can take, the collector when the bag
// is full, the upgrade station when an upgrade is affordable, a way gate it can pay, and
// the pier once the target gate is open. On the success panel it lets go and, after a
// pause, presses Continue.
#pragma once
#include <cstdint>
#include <string>

#include "apps/autoplay/MachineGoals.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "apps/autoplay/LevelSkills.h"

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

  Goal Decide(eng::Engine& engine);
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
