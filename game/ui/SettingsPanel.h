// The settings panel, opened by the HUD's gear: the language, sound and music on or off, the haptics
// strength (off, light, full), the comfort settings (reduce motion, larger text), the
// answer to the analytics consent question, and starting the game again from the first
// level after a confirmation. Haptics is the HUD's own setting too (its button and saved
// key); the consent answer stays where the consent panel keeps it.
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
  // Dark enough for their white labels to read at 4.5:1 (#2f7d3b and #6b6470).
  static constexpr eng::Color kOn{0.184f, 0.490f, 0.231f, 1};
  static constexpr eng::Color kOff{0.420f, 0.392f, 0.439f, 1};
  // World and HUD text grow by this with larger text.
  static constexpr float kLargerText = 1.3f;

  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::GameObject> confirmReset;
  eng::Ref<eng::Image> soundButton;
  eng::Ref<eng::Text> soundText;
  eng::Ref<eng::Image> musicButton;
  eng::Ref<eng::Text> musicText;
  eng::Ref<eng::Image> vibrationButton;
  eng::Ref<eng::Text> vibrationText;
  eng::Ref<eng::Image> reduceMotionButton;
  eng::Ref<eng::Text> reduceMotionText;
  eng::Ref<eng::Image> largerTextButton;
  eng::Ref<eng::Text> largerTextText;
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
  // Off, light, full, and round again.
  void ToggleVibration();
  void ToggleReduceMotion();
  void ToggleLargerText();
  void ToggleConsent();
  // The next of the game's languages, saved; the scene loads again to speak it.
  void NextLanguage();
  void AskReset();
  void CancelReset();
  // Forgets the progress and loads the first level.
  void ConfirmReset();

  // Sizes the interface's and the world's text for the saved setting.
  static void ApplyTextSize(eng::Engine& engine);

 private:
  void Refresh();

  eng::Ref<UiManager> uiManager;
};

}  // namespace game
