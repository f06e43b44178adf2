/*
 * Keeps a hint's visibility in its object's active flag, or in waitsAside while it steps aside.
 * SetVisible picks between the two, so shows and hides arriving meanwhile take effect once the
 * hint comes back.
 */
#include "game/guidance/Tutorial.h"

#include "engine/core/GameObject.h"

namespace TutorialSystem {

// Both range checks rely on contiguous values, so a new last enumerator must be put here too.
bool IsKnown(StartMode mode) { return mode >= StartMode::StartLevel && mode <= StartMode::Upgraded; }
bool IsKnown(EndMode mode) { return mode >= EndMode::PickingTool && mode <= EndMode::PickingSweeper; }

void Tutorial::Fields(eng::FieldList<Tutorial>& f) {
  TIDY_FIELD(f, startMode);
  TIDY_FIELD(f, endMode);
  TIDY_FIELD(f, showed);
  TIDY_FIELD(f, hided);
}

bool Tutorial::Visible() const { return aside ? waitsAside : gameObject().activeSelf(); }

void Tutorial::Show() {
  if (showed || hided) return;
  showed = true;
  SetVisible(true);
}

void Tutorial::Hide() {
  if (hided) return;
  hided = true;
  SetVisible(false);
}

void Tutorial::ShowAgain() {
  SetVisible(true);
  hided = false;
}

void Tutorial::StepAside(bool on) {
  if (on == aside) return;
  // The visibility must be read before aside flips, because aside decides which of the two places
  // holds it.
  const bool visible = on ? gameObject().activeSelf() : waitsAside;
  aside = on;
  waitsAside = false;
  SetVisible(visible);
}

void Tutorial::SetVisible(bool visible) {
  if (aside) {
    waitsAside = visible;
    gameObject().SetActive(false);
  } else {
    gameObject().SetActive(visible);
  }
}

}  // namespace TutorialSystem
