// Our small analytics layer in place of a publisher's SDK: a consent flag the player
// gives or refuses once, progress records per level number, and progression reports
// written to the platform's local report store. It keeps the flag in that store, not
// among the saved progress. Without a store (a bare engine) nothing is kept and
// consent reads as not given.
#pragma once
#include <string>
#include <string_view>

namespace eng {
class Engine;
class ReportStore;
}  // namespace eng

namespace Quillfern::Managers {

class AnalyticsSdk {
 public:
  enum class Consent { NotAsked = 0, Given = 1, Refused = 2 };
  static constexpr std::string_view kConsentFlag = "AnalyticsConsent";

  // The progress record of one level: where its progression is reported.
  class LevelRecord {
   public:
    LevelRecord(eng::ReportStore* store, int level) : store_(store), level_(level) {}
    int level() const { return level_; }
    void ProgressionStart() { Report("progression_start"); }
    void ProgressionComplete() { Report("progression_complete"); }
    void ProgressionFailed() { Report("progression_failed"); }

   private:
    void Report(std::string_view progression);
    eng::ReportStore* store_;
    int level_;
  };

  explicit AnalyticsSdk(const eng::Engine& engine);

  Consent consent() const;
  // The GDPR consent flag.
  bool ConsentGiven() const { return consent() == Consent::Given; }
  void SetConsent(bool given);
  LevelRecord Level(int level) const { return LevelRecord(store_, level); }

 private:
  eng::ReportStore* store_;
};

}  // namespace Quillfern::Managers
