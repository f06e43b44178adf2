/*
 * Shows the saved settings and changes them from button presses. The panel keeps no copy of any
 * value: a toggle writes the new one to its store, tells the systems that must follow it, and then
 * Refresh redraws every row from what is stored. Start hides the panel and its reset question and
 * applies the saved text size. Resetting is the one path that leaves the scene directly, by way of
 * AskReset and ConfirmReset.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Language.h"
#include "game/core/LoadingManager.h"
#include "game/core/Phrase.h"
#include "game/core/SaveSystem.h"
#include "game/core/Vibration.h"
#include "game/services/AnalyticsSdk.h"
#include "game/services/GameSounds.h"
#include "game/ui/UiManager.h"

namespace game {

using Quillfern::Managers::AnalyticsSdk;
using Quillfern::Utilities::SaveSystem;

namespace {
// Button and label are checked separately, so a row may have just one of them. The phrase is
// looked up through the label's engine because a free function has none of its own.
void ShowSwitch(const eng::Ref<eng::Image>& button, const eng::Ref<eng::Text>& label, bool on) {
  if (button) button->SetColor(on ? SettingsPanel::kOn : SettingsPanel::kOff);
  if (label) label->SetText(Phrase(label->engine(), on ? "settings.on" : "settings.off"));
}
// Light and Full share the same colour; only the word tells them apart.
void ShowHaptics(const eng::Ref<eng::Image>& button, const eng::Ref<eng::Text>& label, game::HapticsStrength s) {
  if (button) button->SetColor(s == game::HapticsStrength::Off ? SettingsPanel::kOff : SettingsPanel::kOn);
  if (!label) return;
  const char* key = s == game::HapticsStrength::Off     ? "settings.off"
                    : s == game::HapticsStrength::Light ? "settings.light"
                                                        : "settings.full";
  label->SetText(Phrase(label->engine(), key));
}
game::HapticsStrength NextStrength(game::HapticsStrength s) {
  switch (s) {
    case game::HapticsStrength::Off:
      return game::HapticsStrength::Light;
    case game::HapticsStrength::Light:
      return game::HapticsStrength::Full;
    case game::HapticsStrength::Full:
      return game::HapticsStrength::Off;
  }
  // Reached only by a value outside the three enumerators, which becomes Full.
  return game::HapticsStrength::Full;
}
void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

// uiManager is not listed because Start finds it in the scene.
void SettingsPanel::Fields(eng::FieldList<SettingsPanel>& f) {
  TIDY_FIELD(f, panel);
  TIDY_FIELD(f, confirmReset);
  TIDY_FIELD(f, soundButton);
  TIDY_FIELD(f, soundText);
  TIDY_FIELD(f, musicButton);
  TIDY_FIELD(f, musicText);
  TIDY_FIELD(f, vibrationButton);
  TIDY_FIELD(f, vibrationText);
  TIDY_FIELD(f, reduceMotionButton);
  TIDY_FIELD(f, reduceMotionText);
  TIDY_FIELD(f, largerTextButton);
  TIDY_FIELD(f, largerTextText);
  TIDY_FIELD(f, consentButton);
  TIDY_FIELD(f, consentText);
  TIDY_FIELD(f, languageText);
}

void SettingsPanel::Methods(eng::MethodList<SettingsPanel>& m) {
  m("Open", &SettingsPanel::Open)("Close", &SettingsPanel::Close)("ToggleSound", &SettingsPanel::ToggleSound)(
      "ToggleMusic", &SettingsPanel::ToggleMusic)("ToggleVibration", &SettingsPanel::ToggleVibration)(
      "ToggleReduceMotion", &SettingsPanel::ToggleReduceMotion)("ToggleLargerText", &SettingsPanel::ToggleLargerText)(
      "ToggleConsent", &SettingsPanel::ToggleConsent)("NextLanguage", &SettingsPanel::NextLanguage)(
      "AskReset", &SettingsPanel::AskReset)("CancelReset", &SettingsPanel::CancelReset)("ConfirmReset",
                                                                                        &SettingsPanel::ConfirmReset);
}

void SettingsPanel::Start() {
  // May find nothing; ToggleVibration then goes to the haptics gate itself.
  uiManager = gameObject().scene().FindObjectOfType<UiManager>();
  // Done at scene start so that larger text holds even if the panel is never opened.
  ApplyTextSize(engine());
  SetShown(panel, false);
  SetShown(confirmReset, false);
}

void SettingsPanel::Open() {
  // The HUD can change the haptics setting while the panel is closed, so the rows are redrawn
  // before they are seen.
  Refresh();
  // The reset question never carries over from an earlier visit.
  SetShown(confirmReset, false);
  SetShown(panel, true);
}

void SettingsPanel::Close() {
  SetShown(confirmReset, false);
  SetShown(panel, false);
}

// A panel that was never assigned counts as closed.
bool SettingsPanel::IsOpen() const { return panel && panel->activeSelf(); }

void SettingsPanel::Refresh() {
  const SaveSystem save(engine());
  ShowSwitch(soundButton, soundText, save.SoundEnabled());
  ShowSwitch(musicButton, musicText, save.MusicEnabled());
  ShowHaptics(vibrationButton, vibrationText, save.Haptics());
  ShowSwitch(reduceMotionButton, reduceMotionText, save.ReduceMotion());
  ShowSwitch(largerTextButton, largerTextText, save.LargerText());
  ShowSwitch(consentButton, consentText, AnalyticsSdk(engine()).ConsentGiven());
  // The phrase key is built from the language code, so a choice of "en" asks for "language.en".
  // Every selectable language needs such a phrase.
  if (languageText) languageText->SetText(Phrase(engine(), "language." + std::string(ChosenLanguage(engine()))));
}

void SettingsPanel::ToggleSound() {
  SaveSystem(engine()).ToggleSound();
  // RefreshSettings is passed no value, so the new setting has to be saved before this call.
  if (GameSounds* sounds = GameSounds::instance.get()) sounds->RefreshSettings();
  Refresh();
}

void SettingsPanel::ToggleMusic() {
  SaveSystem(engine()).ToggleMusic();
  if (GameSounds* sounds = GameSounds::instance.get()) sounds->RefreshSettings();
  Refresh();
}

// The HUD's icon and the haptics gate follow the saved strength.
void SettingsPanel::ToggleVibration() {
  SaveSystem save(engine());
  save.SetHaptics(NextStrength(save.Haptics()));
  // OnHapticsChanged updates the HUD icon and also calls the gate. The direct call is therefore
  // only the fallback without a UiManager, and the gate is called once either way.
  if (uiManager)
    uiManager->OnHapticsChanged();
  else if (auto* gate = Quillfern::Managers::Vibration::instance.get())
    gate->ToggleVibration();
  Refresh();
}

// No system is notified here; Refusal, for one, reads the setting afresh at each refusal.
void SettingsPanel::ToggleReduceMotion() {
  SaveSystem save(engine());
  save.SetReduceMotion(!save.ReduceMotion());
  Refresh();
}

void SettingsPanel::ToggleLargerText() {
  SaveSystem save(engine());
  save.SetLargerText(!save.LargerText());
  ApplyTextSize(engine());
  Refresh();
}

void SettingsPanel::ApplyTextSize(eng::Engine& engine) {
  // The scale is absolute, 1 or 1.3, and not a factor on the current size, so applying it at every
  // scene start doesn't make text grow further.
  const float scale = SaveSystem(engine).LargerText() ? kLargerText : 1;
  // Interface text and world labels are scaled by separate systems, and either may be absent.
  if (auto* ui = engine.Get<eng::UiSystem>()) ui->SetTextScale(scale);
  if (auto* renderer = engine.Get<eng::Renderer>()) renderer->SetLabelScale(scale);
}

void SettingsPanel::ToggleConsent() {
  AnalyticsSdk sdk(engine());
  sdk.SetConsent(!sdk.ConsentGiven());
  Refresh();
}

void SettingsPanel::NextLanguage() {
  const std::string_view now = ChosenLanguage(engine());
  size_t at = 0;
  while (at < kLanguages.size() && kLanguages[at] != now) ++at;
  // The remainder wraps the last language round to the first: with three languages and the current
  // one at index 2, (2 + 1) % 3 gives 0. The list must not be empty, as the remainder would divide
  // by zero.
  SaveLanguageChoice(engine(), kLanguages[(at + 1) % kLanguages.size()]);
  // Takes only the engine, so the choice must already be saved.
  SwitchToChosenLanguage(engine());
  Refresh();
}

void SettingsPanel::AskReset() { SetShown(confirmReset, true); }

void SettingsPanel::CancelReset() { SetShown(confirmReset, false); }

void SettingsPanel::ConfirmReset() {
  // Progress is wiped before GetLevel chooses the scene; the other way round, the choice would be
  // made with the old progress still saved.
  SaveSystem(engine()).ResetProgress();
  Close();
  engine().LoadScene(Quillfern::Managers::LoadingManager::GetLevel(engine()));
}

}  // namespace game
