// A report store whose flags live among the saved preferences, so an answer such as the
// analytics consent lasts as long as the progress does: in the preferences file on the
// desktop, in the browser's storage on the web. The reports themselves stay in memory,
// the queue a page may forward. The preferences are looked up on each call, since a
// platform may provide its own store after the game's set-up; without one the flags
// stay in memory.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/ReportStore.h"

namespace eng {

class Engine;

class PrefsReportStore : public MemoryReportStore {
 public:
  // Each flag is saved as kKeyPrefix + its name.
  static constexpr std::string_view kKeyPrefix = "Reports.";
  static std::string PrefsKey(std::string_view flag) { return std::string(kKeyPrefix) + std::string(flag); }

  explicit PrefsReportStore(const Engine& engine) : engine_(engine) {}
  int GetFlag(std::string_view key) const override;
  void SetFlag(std::string_view key, int value) override;

 private:
  const Engine& engine_;
};

}  // namespace eng
