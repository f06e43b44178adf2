// One tutorial hint: a text, an arrow or a picture laid out in the level as a child of
// the level's TutorialManager. The manager shows it when its start condition happens
// and hides it when its end condition happens. Each acts once in the hint's life, and
// a hint whose end came first never shows: a lesson already learnt is not taught, and
// no hint can be left up with its end condition spent.
#pragma once
#include "engine/core/Reflect.h"

namespace TutorialSystem {

// When a hint is shown. The numbers are level data: never reorder them.
enum class StartMode {
  StartLevel = 0,       // the level starts
  CountainerFull = 1,   // the container-full event reports the container full
  PickingTool = 2,      // a tool event arrives
  Explode = 3,          // a gate-explosion event arrives
  ToUnlockUpgrade = 4,  // the level starts and no upgrade has been bought yet
  ToUnlockIdle = 5,     // no rule shows it; the scene may call ShowAgain
  FirstSale = 6,        // the gold first covers an upgrade at the station while none has been bought yet
  Upgraded = 7,         // the player leaves an upgrade station once an upgrade has been bought
};
TIDY_ENUM_NAMES(StartMode, "StartLevel", "CountainerFull", "PickingTool", "Explode", "ToUnlockUpgrade", "ToUnlockIdle",
                "FirstSale", "Upgraded")

// When a hint is hidden.
enum class EndMode {
  PickingTool = 0,         // a tool event arrives
  ReachToSellStation = 1,  // the player enters or leaves a sell station
  OnCollect = 2,           // any currency change
  OnPort = 3,              // the player reaches the boat (where every hint goes)
  UnlockUpgrade = 4,       // the player enters an upgrade station or a body its lock pad
  UnlockIdle = 5,          // a body enters an idle station's lock pad
  CleanATrash = 6,         // a trash token is picked up
  CountainerEmptied = 7,   // the container-full event reports the container no longer full
  BoughtUpgrade = 8,       // an upgrade is bought
  GateOpened = 9,          // a gate-explosion event arrives
  PickingSweeper = 10,     // a tool event names the sweeper
};
TIDY_ENUM_NAMES(EndMode, "PickingTool", "ReachToSellStation", "OnCollect", "OnPort", "UnlockUpgrade", "UnlockIdle",
                "CleanATrash", "CountainerEmptied", "BoughtUpgrade", "GateOpened", "PickingSweeper")

bool IsKnown(StartMode mode);
bool IsKnown(EndMode mode);

class Tutorial : public eng::Component {
 public:
  // Level data.
  TutorialSystem::StartMode startMode = TutorialSystem::StartMode::StartLevel;
  TutorialSystem::EndMode endMode = TutorialSystem::EndMode::OnCollect;

  // State.
  bool showed = false;      // shown once; later shows are ignored
  bool hided = false;       // hidden once; later hides and shows are ignored
  bool aside = false;       // kept out of sight for a while
  bool waitsAside = false;  // visible but for that

  static void Fields(eng::FieldList<Tutorial>& f);

  TutorialSystem::StartMode StartMode() const { return startMode; }
  TutorialSystem::EndMode EndMode() const { return endMode; }
  bool Visible() const;

  void Show();
  void Hide();
  // Shows the hint whatever happened before and lets a later Hide work again.
  void ShowAgain();
  // Out of sight while on, back as it was after; shows and hides meanwhile still count.
  void StepAside(bool on);

 private:
  void SetVisible(bool visible);
};

}  // namespace TutorialSystem
