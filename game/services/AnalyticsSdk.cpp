/*
 * Reads and writes consent as a numeric flag in the report store, and appends each progression
 * report there as one JSON text.
 */
#include "game/services/AnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/ReportStore.h"

namespace Quillfern::Managers {

AnalyticsSdk::AnalyticsSdk(const eng::Engine& engine) : store_(engine.Get<eng::ReportStore>()) {}

AnalyticsSdk::Consent AnalyticsSdk::consent() const {
  if (!store_) return Consent::NotAsked;
  const int flag = store_->GetFlag(kConsentFlag);
  // A flag that is neither 1 nor 2, such as 0, counts as not asked.
  return flag == 1 ? Consent::Given : flag == 2 ? Consent::Refused : Consent::NotAsked;
}

void AnalyticsSdk::SetConsent(bool given) {
  if (store_) store_->SetFlag(kConsentFlag, static_cast<int>(given ? Consent::Given : Consent::Refused));
}

void AnalyticsSdk::LevelRecord::Report(std::string_view progression) {
  if (!store_) return;
  // Level 3 starting gives {"event":"progression_start","level":3,"params":{"Level number":3}}.
  nlohmann::json line = {{"event", progression}, {"level", level_}, {"params", {{"Level number", level_}}}};
  store_->Append(line.dump());
}

}  // namespace Quillfern::Managers
