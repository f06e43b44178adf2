/*
 * Turns delivered trash into bricks on a fixed beat and keeps the ready ones in a list. An
 * UnloadTrash event raises the waiting count, MakeBricks spends one trash per step, and BrickFall
 * animates the new brick down to its stack. A brick is listed from the moment it is made, so
 * GetBrick can hand it out while it is still falling.
 */
#include "game/stations/BrickMachine.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiBinding.h"
#include "game/core/EventManager.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;

void BrickMachine::Fields(eng::FieldList<BrickMachine>& f) {
  TIDY_FIELD(f, space);
  TIDY_FIELD(f, creatingTexts);
  TIDY_FIELD(f, readyTexts);
  TIDY_FIELD(f, trashes);
  TIDY_FIELD(f, brickPoints);
  TIDY_FIELD(f, brickCreatePos);
  TIDY_FIELD(f, brickCreateCurve);
  TIDY_FIELD(f, brickSample);
  TIDY_FIELD(f, switcher);
  TIDY_FIELD(f, bricks);
}

void BrickMachine::Start() {
  CheckLevelData();
  Subscribe(EventManager::UnloadTrash, &BrickMachine::GetTrash);
  UpdateTexts();
  StartRoutine(MakeBricks());
}

// Missing stack bases pile on the machine itself; without a brick nothing is made.
void BrickMachine::CheckLevelData() {
  if (brickPoints.size() < 2 || !brickPoints[0] || !brickPoints[1])
    WarnData("brickPoints", "needs two stack bases; the missing ones stack on the machine");
  if (!brickSample) ErrorData("brickSample", "is not set; it makes no bricks");
  // The switcher indexes brickPoints and flips as 1 - switcher, so it has to start as 0 or 1; a 5
  // would flip between 5 and -4.
  if (switcher != 0 && switcher != 1) switcher = 0;
}

eng::GameObject* BrickMachine::GetBrick() {
  if (bricks.empty()) return nullptr;
  eng::GameObject* brick = bricks.back().get();
  bricks.pop_back();
  UpdateTexts();
  return brick;
}

void BrickMachine::GetTrash() {
  trashes += 1;
  UpdateTexts();
}

void BrickMachine::UpdateTexts() {
  if (creatingTexts) creatingTexts->SetText(std::to_string(trashes));
  if (readyTexts) readyTexts->SetText(std::to_string(bricks.size()));
}

Vec3 BrickMachine::StackBase(int stack) const {
  if (stack < static_cast<int>(brickPoints.size()) && brickPoints[stack]) return brickPoints[stack]->position();
  return transform().position();
}

// Each stack grows by `space` every second brick of the machine.
void BrickMachine::MakeBrick() {
  trashes -= 1;
  // Worked out before the new brick joins the list. With space 0.5 and no brick taken yet, the
  // first two rise 0 and the next two 0.5; the fourth gets 0.5 * (3 - 1) * 0.5.
  const float rise = space * static_cast<float>(BricksCount() - switcher) * 0.5f;
  eng::GameObject* brick = gameObject().scene().Instantiate(*brickSample, &transform(), false);
  // BrickFall reads this position as its landing point, so it is set before the fall starts.
  brick->transform().SetPosition(StackBase(switcher) + eng::vec3::Up * rise);
  switcher = 1 - switcher;
  bricks.emplace_back(brick);
  UpdateTexts();
  StartRoutine(BrickFall(brick));
}

eng::Routine BrickMachine::MakeBricks() {
  while (true) {
    if (trashes > 0 && brickSample) MakeBrick();
    co_await eng::WaitSeconds(kMakeStep);
  }
}

// From the machine's mouth down onto its stack along the curve; a brick taken on the
// way belongs to the carrier from then on.
eng::Routine BrickMachine::BrickFall(eng::Ref<eng::GameObject> brick) {
  const Vec3 end = brick->transform().position();
  const Vec3 start = brickCreatePos ? brickCreatePos->position() : end;
  float t = 0;
  do {
    t += time().deltaTime * kFallRate;
    // After the carrier unparents the brick, its own flight moves it; going on here would have two
    // routines setting one position.
    if (!brick || brick->transform().parent() != &transform()) co_return;
    brick->transform().SetPosition(eng::Lerp(start, end, t) + eng::vec3::Up * brickCreateCurve.Evaluate(t));
    co_await eng::NextFrame();
  } while (t < 1);
}

}  // namespace game
