/*
 * Appends each line to an in-memory history, then hands it to the sinks in the order they were
 * added; the queries scan that history from its oldest line.
 */
#include "engine/core/Log.h"

namespace eng {

// Keeps memory bounded on long autoplay runs; tests never get near this.
static constexpr size_t kMaxKeptLines = 20000;

void Log::Write(LogLevel level, const std::string& text) {
  // At 20000 kept lines the oldest 10000 go in one erase, so Contains and Count no longer see
  // them.
  if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
  lines_.push_back({level, text});
  for (auto& sink : sinks_) sink(lines_.back());
}

bool Log::Contains(const std::string& fragment, LogLevel level) const {
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::Count(LogLevel level) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace eng
