/*
 * Shows and hides one hint by switching its own object on and off, while two flags make repeated
 * calls harmless.
 */
#include "game/guidance/Tutorial.h"

#include "engine/core/GameObject.h"

namespace TutorialSystem {

// Each test is a range from first to last enumerator, so a mode added at the end must become the
// new upper bound.
bool IsKnown(StartMode mode) { return mode >= StartMode::StartLevel && mode <= StartMode::Upgraded; }
bool IsKnown(EndMode mode) { return mode >= EndMode::PickingTool && mode <= EndMode::PickingSweeper; }

void Tutorial::Fields(eng::FieldList<Tutorial>& f) {
  f("startMode", &Tutorial::startMode)("endMode", &Tutorial::endMode)("showed", &Tutorial::showed)(
      "hided", &Tutorial::hided);
}

bool Tutorial::Visible() const { return gameObject().activeSelf(); }

void Tutorial::Show() {
  if (showed || hided) return;
  showed = true;
  gameObject().SetActive(true);
}

void Tutorial::Hide() {
  if (hided) return;
  hided = true;
  gameObject().SetActive(false);
}

void Tutorial::ShowAgain() {
  gameObject().SetActive(true);
  hided = false;
}

}  // namespace TutorialSystem
