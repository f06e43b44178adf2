#include "engine/core/ReportStore.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {

int MemoryReportStore::GetFlag(std::string_view key) const {
  auto it = flags_.find(key);
  return it == flags_.end() ? 0 : it->second;
}

FileReportStore::FileReportStore(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {
  LoadFlags();
}

int FileReportStore::GetFlag(std::string_view key) const {
  auto it = flags_.find(key);
  return it == flags_.end() ? 0 : it->second;
}

void FileReportStore::SetFlag(std::string_view key, int value) {
  flags_[std::string(key)] = value;
  WriteFlags();
}

void FileReportStore::LoadFlags() {
  std::ifstream in(flagsFile());
  if (!in) return;  // first run
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    log_.Warning("Report flags in " + flagsFile().string() + " are unreadable; starting over");
    return;
  }
  for (auto& [key, value] : j.items())
    if (value.is_number_integer()) flags_[key] = value.get<int>();
}

void FileReportStore::WriteFlags() {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const auto tmp = flagsFile().string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << nlohmann::json(flags_).dump() << '\n';
    if (!out) {
      log_.Error("Can't write report flags to " + tmp);
      return;
    }
  }
  std::filesystem::rename(tmp, flagsFile(), error);
  if (error) log_.Error("Can't replace " + flagsFile().string() + ": " + error.message());
}

void FileReportStore::Append(std::string_view jsonLine) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  std::ofstream out(reportsFile(), std::ios::app);
  out << jsonLine << '\n';
  if (!out) log_.Error("Can't append a report to " + reportsFile().string());
}

}  // namespace eng
