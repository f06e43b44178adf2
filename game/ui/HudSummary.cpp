/*
 * Builds a line of sentences from what the scene holds now and hands it to the SpokenSummary
 * service. Update keeps the timer and the comparison, and Line looks up its sources afresh on each
 * call, so no pointer to them outlives it.
 */
#include "game/ui/HudSummary.h"

#include "engine/core/Engine.h"
#include "engine/core/SpokenSummary.h"
#include "engine/ui/Text.h"
#include "game/core/Phrase.h"
#include "game/frame/CurrencyManager.h"
#include "game/guidance/Tutorial.h"
#include "game/player/Player.h"
#include "game/ui/UiManager.h"

namespace game {

namespace {

// Adds a full stop only where the part lacks an end mark: "Island 2" then "Well done!" gives
// "Island 2. Well done!". An empty part adds nothing, not even a space.
void Sentence(std::string& line, const std::string& part) {
  if (part.empty()) return;
  if (!line.empty()) line += ' ';
  line += part;
  if (part.back() != '.' && part.back() != '!' && part.back() != '?') line += '.';
}

}  // namespace

void HudSummary::Update() {
  auto* summary = engine().Get<eng::SpokenSummary>();
  // Unscaled time keeps the summary going while game time is slowed or stopped.
  if (!summary || (wait_ -= time().unscaledDeltaTime) > 0) return;
  wait_ = 0.5f;
  if (std::string line = Line(); line != summary->text) summary->text = std::move(line);
}

std::string HudSummary::Line() const {
  eng::Scene& scene = gameObject().scene();
  std::string line;
  if (const auto* ui = scene.FindObjectOfType<UiManager>())
    Sentence(line, ui->levelText ? ui->levelText->text : std::string());
  const auto* currency = scene.FindObjectOfType<CurrencyManager>();
  const eng::GameObject* playerObject = scene.FindWithTag("Player");
  const auto* player = playerObject ? playerObject->GetComponent<PlayerSystem::Player>() : nullptr;
  // A missing currency manager or player reads as 0, so the sentence keeps its shape.
  Sentence(line, Phrase(engine(), "hud.summary",
                        {{"gold", currency ? currency->Golds() : 0},
                         {"load", player ? player->GetTotalSeeds() : 0},
                         {"capacity", player ? player->Capacity() : 0}}));
  for (const auto* hint : scene.FindObjectsOfType<TutorialSystem::Tutorial>())
    if (hint->Visible())
      for (const auto* text : hint->gameObject().GetComponentsInChildren<eng::Text>()) Sentence(line, text->text);
  return line;
}

}  // namespace game
