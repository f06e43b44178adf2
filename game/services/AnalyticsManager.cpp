/*
 * Logs level starts, completions and failures, and passes the ones without a mini-game on to the
 * report store while the player's consent stands. Init comes first: it publishes the instance,
 * sets the forwarding address and decides whether to ask. The panel's buttons both end in
 * AnswerConsent, which records the answer and hides the panel. Every report builds its own
 * AnalyticsSdk and reads the consent again, so an answer counts from the next report on.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/ReportStore.h"
#include "game/services/AnalyticsSdk.h"

namespace Quillfern::Managers {

namespace {
// The leading space belongs to the suffix: level 3 of MiniGame1 logs as "Level #3 -  MiniGame:
// MiniGame1".
std::string MiniGameSuffix(AnalyticsManager::MiniGames miniGame) {
  return std::string(" -  MiniGame: ") + eng::EnumName(miniGame);
}
}  // namespace

void AnalyticsManager::Init() {
  InitBase();
  instance = this;
  engine().DontDestroyOnLoad(&gameObject());
  // With an empty address no call is made, so the store's forwarding stays as it was.
  if (auto* store = engine().Get<eng::ReportStore>(); store && !reportingAddress.empty())
    store->SetForwardAddress(reportingAddress);
  // Asked once: the answer is kept with the saved progress.
  const bool ask = AnalyticsSdk(engine()).consent() == AnalyticsSdk::Consent::NotAsked;
  if (ask) engine().log().Info("Asking for consent to level reports");
  // Called with false as well, so a panel left active in the scene is hidden when there is nothing
  // to ask.
  ShowConsentPanel(ask);
  // Once, however often Init runs.
  SubscribeOnce(engine().ApplicationPause, &AnalyticsManager::OnApplicationPause);
}

void AnalyticsManager::SendLevelStartEvent(int level) {
  DebugLog("Sending Level Start: Level #" + std::to_string(level));
  AnalyticsSdk sdk(engine());
  if (sdk.ConsentGiven()) sdk.Level(level).ProgressionStart();
}

void AnalyticsManager::SendLevelCompleteEvent(int level) {
  DebugLog("Sending Level Complete: Level #" + std::to_string(level));
  AnalyticsSdk sdk(engine());
  if (sdk.ConsentGiven()) sdk.Level(level).ProgressionComplete();
}

void AnalyticsManager::SendLevelFailedEvent(int level) {
  DebugLog("Sending Level Failed: Level #" + std::to_string(level));
  AnalyticsSdk sdk(engine());
  if (sdk.ConsentGiven()) sdk.Level(level).ProgressionFailed();
}

void AnalyticsManager::SendLevelStartEvent(int level, MiniGames miniGame) {
  DebugLog("Sending Level Start: Level #" + std::to_string(level) + MiniGameSuffix(miniGame));
}

void AnalyticsManager::SendLevelCompleteEvent(int level, MiniGames miniGame) {
  DebugLog("Sending Level Complete: Level #" + std::to_string(level) + MiniGameSuffix(miniGame));
}

void AnalyticsManager::SendLevelFailedEvent(int level, MiniGames miniGame) {
  DebugLog("Sending Level Failed: Level #" + std::to_string(level) + MiniGameSuffix(miniGame));
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  DebugLog(std::string("Application pause status changed: ") + (paused ? "True" : "False"));
}

void AnalyticsManager::AnswerConsent(bool given) {
  AnalyticsSdk(engine()).SetConsent(given);
  ShowConsentPanel(false);
}

void AnalyticsManager::ShowConsentPanel(bool shown) {
  if (consentPanel) consentPanel->SetActive(shown);
}

}  // namespace Quillfern::Managers
