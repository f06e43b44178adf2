// Local storage for reports the game keeps about itself (level analytics), apart from
// the saved progress: a few integer flags of its own and an append-only log of JSON
// lines. The game provides one as a service:
//
//   by default  PrefsReportStore (engine/prefs): flags among the saved preferences, so
//               they last on the desktop and the web alike; reports in an in-page queue
//   on disk     FileReportStore: <data folder>/reports.jsonl and report-flags.json
//   in tests    MemoryReportStore, which tests read back
//
// Nothing is sent anywhere by the store itself. A forwarding address is only ever set
// from the game's configuration (none by default), and only a platform that forwards
// (the web page) reads it.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log;

class ReportStore {
 public:
  virtual ~ReportStore() = default;
  // 0 for a flag never written.
  virtual int GetFlag(std::string_view key) const = 0;
  virtual void SetFlag(std::string_view key, int value) = 0;
  // One report: a JSON object on one line, without the line break.
  virtual void Append(std::string_view jsonLine) = 0;
  void SetForwardAddress(std::string address) { forwardAddress_ = std::move(address); }
  const std::string& forwardAddress() const { return forwardAddress_; }

 private:
  std::string forwardAddress_;
};

class MemoryReportStore : public ReportStore {
 public:
  int GetFlag(std::string_view key) const override;
  void SetFlag(std::string_view key, int value) override { flags_[std::string(key)] = value; }
  void Append(std::string_view jsonLine) override { lines_.emplace_back(jsonLine); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::map<std::string, int, std::less<>> flags_;
  std::vector<std::string> lines_;
};

// Reports appended to <folder>/reports.jsonl, flags in <folder>/report-flags.json.
// Failures to write are logged as errors; the game goes on.
class FileReportStore : public ReportStore {
 public:
  FileReportStore(std::filesystem::path folder, Log& log);
  int GetFlag(std::string_view key) const override;
  void SetFlag(std::string_view key, int value) override;
  void Append(std::string_view jsonLine) override;
  std::filesystem::path reportsFile() const { return folder_ / "reports.jsonl"; }
  std::filesystem::path flagsFile() const { return folder_ / "report-flags.json"; }

 private:
  void LoadFlags();
  void WriteFlags();

  std::filesystem::path folder_;
  Log& log_;
  std::map<std::string, int, std::less<>> flags_;
};

}  // namespace eng
