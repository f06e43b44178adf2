// The trace of a headless run (--trace): one line per event raise with its payload, one
// per log line with its level and one per scene load, each prefixed with the frame
// number and the game time:
//
//   [f=12 t=0.200] event CurrencyChanged(Vacume, 3)
//   [f=12 t=0.200] log warning: Gates bios
//   [f=300 t=5.000] scene Level2 (2)       the scene (and its index in the list) made active
//   [f=12 t=0.200] sound Pop(0.40, 1.10)
//
// Other records the engine traces (sounds, engine.Trace) come with the same prefix.
// Frame 0 is the scene load before the first frame. Line breaks inside a payload or a
// log text are written as \n, so every record stays on one line.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

class TraceWriter {
 public:
  // Starts tracing at once. Only one writer traces events at a time (the event trace
  // hook is process-wide); the one it replaced is restored on destruction.
  TraceWriter(Engine& engine, std::ostream& out);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  static std::string Prefix(int64_t frame, double time);
  static std::string EventRecord(const std::string& event, const std::string& payload);
  static std::string LogRecord(const LogLine& line);

 private:
  struct Target {
    Engine* engine = nullptr;
    std::ostream* out = nullptr;
    void Write(const std::string& record) const;
  };
  // Shared with the log sink, which outlives the writer (log sinks cannot be removed).
  std::shared_ptr<Target> target_;
  EventBase::TraceSink previous_;
  std::function<void(const std::string&)> previousEngineTrace_;
};

}  // namespace eng
