/*
 * Keeps integer flags in an in-memory map and, for the store on disk, mirrors them to a JSON file.
 * That file is read once, at construction; afterwards lookups touch only the map, while each
 * change rewrites the whole file through a temporary. Reports skip the map and go straight to the
 * end of their own file.
 */
#include "engine/core/ReportStore.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/JsonReader.h"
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
  // The map changes before the file, so the new value holds for this run even if the write fails.
  flags_[std::string(key)] = value;
  WriteFlags();
}

// Read within the small-file limits, so a deep, huge or doubled-up file is set aside
// with a warning naming the file and the fault instead of crashing the game.
void FileReportStore::LoadFlags() {
  const std::filesystem::path file = flagsFile();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;  // first run
  auto startOver = [&](const std::string& why) {
    // Drops flags copied before the fault: {"a": 1, "b": "x"} stores a, stops at b and ends with
    // none.
    flags_.clear();
    log_.Warning("Report flags in " + file.string() + " are unreadable (" + why + "); starting over");
  };
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kSmallJsonLimits.maxBytes)
    return startOver(error ? error.message() : "larger than " + std::to_string(kSmallJsonLimits.maxBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json j;
  try {
    j = ReadJson(text.str(), kSmallJsonLimits);
  } catch (const JsonReadError& e) {
    return startOver(e.what());
  }
  if (!j.is_object()) return startOver("not a JSON object");
  for (auto& [key, value] : j.items()) {
    // The type test must come first, since get throws on a text. It also turns away 1.0, which
    // JSON holds as a float.
    if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
        value.get<int64_t>() > std::numeric_limits<int>::max())
      return startOver("the flag \"" + key + "\" is not a whole number");
    flags_[key] = value.get<int>();
  }
}

void FileReportStore::WriteFlags() {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const auto tmp = flagsFile().string() + ".tmp";
  {
    // The inner scope closes the stream before the rename, because Windows may refuse to move an
    // open file.
    std::ofstream out(tmp, std::ios::trunc);
    out << Json(flags_).dump() << '\n';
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
  // The error is ignored here: without the folder, opening the file fails and is logged below.
  std::filesystem::create_directories(folder_, error);
  std::ofstream out(reportsFile(), std::ios::app);
  out << jsonLine << '\n';
  if (!out) log_.Error("Can't append a report to " + reportsFile().string());
}

}  // namespace eng
