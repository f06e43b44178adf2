// The settings panel, opened by the HUD's gear: sound, music and vibration on or off,
// the answer to the analytics consent question, and starting the game again from the
// first level after a confirmation. Vibration is the HUD's own setting (its button and
// saved key); the consent answer stays where the consent panel keeps it.
#pragma once
#include "engine/core/Reflect.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class UiManager;

class SettingsPanel : public eng::Component {
 public:
  static constexpr eng::Color kOn{0.36f, 0.77f, 0.42f, 1};
  static constexpr eng::Color kOff{0.79f, 0.76f, 0.80f, 1};

  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::GameObject> confirmReset;
  eng::Ref<eng::Image> soundButton;
  eng::Ref<eng::Text> soundText;
  eng::Ref<eng::Image> musicButton;
  eng::Ref<eng::Text> musicText;
  eng::Ref<eng::Image> vibrationButton;
  eng::Ref<eng::Text> vibrationText;
  eng::Ref<eng::Image> consentButton;
  eng::Ref<eng::Text> consentText;
  eng::Ref<eng::Text> languageText;

  static void Fields(eng::FieldList<SettingsPanel>& f);
  static void Methods(eng::MethodList<SettingsPanel>& m);

  void Start() override;

  void Open();
  void Close();
  bool IsOpen() const;
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  void ToggleConsent();
  // The next of the game's languages, saved; the scene loads again to speak it.
  void NextLanguage();
  void AskReset();
  void CancelReset();
  // Forgets the progress and loads the first level.
  void ConfirmReset();

 private:
  void Refresh();

  eng::Ref<UiManager> uiManager;
};

}  // namespace game
