// The analytics service manager: reports level starts and completions, only with the
// player's consent. The first time the game starts it shows the consent panel (a child
// kept alive with the manager) until the player answers.
#pragma once
#include <string>

#include "engine/core/Reflect.h"
#include "game/core/SDKManager.h"

namespace Quillfern::Managers {

class AnalyticsManager : public SDKManager {
 public:
  enum class MiniGames { MiniGame1 = 0, MiniGame2 = 1 };

  static inline eng::Ref<AnalyticsManager> instance;

  // Where the platform may forward reports; empty (the default) keeps them on the device.
  std::string reportingAddress;
  eng::Ref<eng::GameObject> consentPanel;

  static void Fields(eng::FieldList<AnalyticsManager>& f) {
    BaseFields(f);
    TIDY_FIELD(f, reportingAddress);
    TIDY_FIELD(f, consentPanel);
  }
  // The consent panel's buttons.
  static void Methods(eng::MethodList<AnalyticsManager>& m) {
    m("GiveConsent", &AnalyticsManager::GiveConsent)("RefuseConsent", &AnalyticsManager::RefuseConsent);
  }

  void Init() override;
  void SendLevelStartEvent(int level);
  void SendLevelCompleteEvent(int level);
  void SendLevelFailedEvent(int level);
  // Mini-game reports are logged only.
  void SendLevelStartEvent(int level, MiniGames miniGame);
  void SendLevelCompleteEvent(int level, MiniGames miniGame);
  void SendLevelFailedEvent(int level, MiniGames miniGame);
  // The engine's pause and resume hook, heard from Init on.
  void OnApplicationPause(bool paused);

  void GiveConsent() { AnswerConsent(true); }
  void RefuseConsent() { AnswerConsent(false); }

 private:
  void AnswerConsent(bool given);
  void ShowConsentPanel(bool shown);
};

TIDY_ENUM_NAMES(AnalyticsManager::MiniGames, "MiniGame1", "MiniGame2")

}  // namespace Quillfern::Managers
