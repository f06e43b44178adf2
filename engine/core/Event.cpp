/*
 * Keeps one program-wide list of live events, which each EventBase joins when constructed and
 * leaves when destroyed, so that events can be found by name and swept for leaked handlers.
 */
#include "engine/core/Event.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

static std::vector<EventBase*>& AllEvents() {
  // Created on first use, so an event that is itself a global can register whatever the order of
  // static initialisation.
  static std::vector<EventBase*> events;
  return events;
}

EventBase::EventBase(std::string name) : name_(std::move(name)) { AllEvents().push_back(this); }

EventBase::~EventBase() { std::erase(AllEvents(), this); }

int EventBase::ReportLeaks(Log& log) {
  int total = 0;
  for (EventBase* e : AllEvents()) total += e->DropLeaked(log);
  return total;
}

static EventBase::TraceSink& Sink() {
  static EventBase::TraceSink sink;
  return sink;
}
void EventBase::SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }
const EventBase::TraceSink& EventBase::traceSink() { return Sink(); }

EventBase* EventBase::Find(std::string_view name) {
  for (EventBase* e : AllEvents())
    if (e->name() == name) return e;
  return nullptr;
}

void LogLeakedHandler(Log& log, const std::string& event, const std::string& owner) {
  log.Error("Leaked event handler: " + owner + " is still subscribed to " + event + " after its scene was unloaded");
}

}  // namespace eng
