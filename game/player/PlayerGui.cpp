/*
 * Runs an endless routine from Start that moves a displayed number towards the player's seed
 * total, one step a frame, and writes it to the label. Boarding the boat switches the label's
 * object off.
 */
#include "game/player/PlayerGui.h"

#include <string>

#include "engine/render/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/pieces/Utilities.h"
#include "game/player/Player.h"

namespace PlayerSystem {

using Quillfern::Managers::EventManager;

void PlayerGui::Fields(eng::FieldList<PlayerGui>& f) { TIDY_FIELD(f, counterText); }

void PlayerGui::Start() {
  Subscribe(EventManager::OnBoat, &PlayerGui::OnEnterBoat);
  if (counterText) counterText->SetText("");
  player = GetComponent<Player>();
  StartRoutine(Show());
}

void PlayerGui::OnEnterBoat(PlayerSystem::BoatSystem* boat) {
  if (counterText) counterText->gameObject().SetActive(false);
}

int PlayerGui::Capacity() const { return player ? player->Capacity() : 0; }

// The label shows the value of the frame before: it lags the counter by one frame.
eng::Routine PlayerGui::Show() {
  while (true) {
    // Fetched anew each frame, since the label may be gone after a wait; the count goes on without
    // it.
    eng::TextLabel* label = counterText.get();
    if (label) label->SetText(std::to_string(counter));
    const int d = (player ? player->GetTotalSeeds() : 0) - counter;
    if (d > 0) counter += game::Utilities::Plus(d);
    if (d < 0) counter -= game::Utilities::Plus(d);
    if (label) {
      if (label->text == "0") label->SetText("");
      // Tested with the count after this frame's step: at a capacity of 10, a count of 9 still has
      // room and 10 is full.
      label->color = counter < Capacity() ? kRoom : kFull;
    }
    co_await eng::NextFrame();
  }
}

}  // namespace PlayerSystem
