// The debug log: info, warning and error lines. Every line is kept in memory (tests
// assert on it) and handed to the sink the platform installs (stderr natively, the
// browser console on the web).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void Info(const std::string& text) { Write(LogLevel::Info, text); }
  void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  void Error(const std::string& text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, const std::string& text);

  // Several sinks may listen (the platform's output, the runner's trace).
  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(const std::string& fragment, LogLevel level) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  std::vector<Sink> sinks_;
};

const char* LogLevelName(LogLevel level);

}  // namespace eng
