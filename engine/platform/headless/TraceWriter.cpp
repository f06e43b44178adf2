/*
 * Merges three sources, the event hook, the log and the engine's own trace, into one stream. The
 * constructor gives each a callback that reaches the shared target through a weak pointer, and
 * Target::Write adds the frame and time prefix to each record. The destructor puts back the two
 * hooks it replaced, so nested writers must be destroyed in reverse order of creation.
 */
#include "engine/platform/headless/TraceWriter.h"

#include <cstdio>
#include <utility>

namespace eng {

namespace {
// Backslashes pass through unchanged, so a literal \n in the text looks the same as an escaped
// line break.
std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}
}  // namespace

TraceWriter::TraceWriter(Engine& engine, std::ostream& out)
    : target_(std::make_shared<Target>(Target{&engine, &out})), previous_(EventBase::traceSink()) {
  // A shared pointer here would let the log sink keep the target alive and write to a stream that
  // may be gone.
  std::weak_ptr<Target> weak = target_;
  EventBase::SetTraceSink([weak](const std::string& event, const std::string& payload) {
    if (auto t = weak.lock()) t->Write(EventRecord(event, payload));
  });
  engine.log().AddSink([weak](const LogLine& line) {
    if (auto t = weak.lock()) t->Write(LogRecord(line));
  });
  previousEngineTrace_ = std::exchange(engine.trace, [weak](const std::string& record) {
    if (auto t = weak.lock()) t->Write(record);
  });
}

TraceWriter::~TraceWriter() {
  target_->out->flush();
  target_->engine->trace = std::move(previousEngineTrace_);
  EventBase::SetTraceSink(std::move(previous_));
}

std::string TraceWriter::Prefix(int64_t frame, double time) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[f=%lld t=%.3f] ", static_cast<long long>(frame), time);
  return buf;
}

std::string TraceWriter::EventRecord(const std::string& event, const std::string& payload) {
  return "event " + event + "(" + OneLine(payload) + ")";
}

std::string TraceWriter::LogRecord(const LogLine& line) {
  return std::string("log ") + LogLevelName(line.level) + ": " + OneLine(line.text);
}

void TraceWriter::Target::Write(const std::string& record) const {
  // Flushed per line so a run that crashes still shows what led up to it.
  *out << Prefix(engine->time().frameCount, engine->gameTime()) << record << std::endl;
}

}  // namespace eng
