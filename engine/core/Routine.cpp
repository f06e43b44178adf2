/*
 * Runs coroutines in steps across frames. Start takes a routine to its first suspension at once,
 * and the two kinds of resume pass later call Step on entries whose wait has ended. A finished or
 * stopped entry stays in the list marked dead until ReapDead drops it at the end of an outermost
 * pass.
 */
#include "engine/core/Routine.h"

#include <algorithm>

namespace eng {

// Wait ends are compared in double game time; this absorbs float frame steps.
static constexpr double kTimeEpsilon = 1e-6;

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (!e->dead && e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, int64_t frame, double now) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->handle = routine.Release();
  Entry& e = *entry;
  byId_[e.id] = &e;
  entries_.push_back(std::move(entry));
  uint64_t id = e.id;
  Step(e, frame, now);
  // A routine that ended within its first step yields id 0.
  return RoutineHandle{IsRunning(id) ? id : 0};
}

void RoutineScheduler::Step(Entry& e, int64_t frame, double now) {
  e.running = true;
  ++depth_;
  e.handle.resume();
  --depth_;
  e.running = false;
  // Stop may have marked the entry dead during resume(); its coroutine can be destroyed only now
  // that it is suspended.
  if (e.dead || e.handle.done()) {
    Finish(e);
    return;
  }
  auto& p = e.handle.promise();
  e.suspendFrame = frame;
  e.suspendPass = pass_;
  e.wakeTime = p.wait == WaitKind::Seconds ? now + p.seconds : now;
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.handle) e.handle.destroy();
  e.handle = nullptr;
  e.dead = true;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  auto it = byId_.find(id);
  // Dead entries stay in the map until reaped, so they must count as absent here.
  return it == byId_.end() || it->second->dead ? nullptr : it->second;
}

void RoutineScheduler::Stop(uint64_t id) {
  Entry* e = Find(id);
  if (!e) return;
  if (e->running)
    e->dead = true;  // destroyed when it suspends
  else
    Finish(*e);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e->owner != owner || e->dead) continue;
    if (e->running)
      e->dead = true;
    else
      Finish(*e);
  }
}

bool RoutineScheduler::IsRunning(uint64_t id) const { return Find(id) != nullptr; }

// An owner is listed once per live routine, so it can repeat.
std::vector<const Component*> RoutineScheduler::Owners() const {
  std::vector<const Component*> owners;
  for (const auto& e : entries_)
    if (!e->dead) owners.push_back(e->owner);
  return owners;
}

size_t RoutineScheduler::Count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; });
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred due, int64_t frame, double now) {
  ++pass_;
  size_t n = entries_.size();  // routines started during the pass already ran their first step
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead || e.running) continue;
    auto& p = e.handle.promise();
    // An awaited id that finished, was stopped or is unknown counts as done; due is not asked.
    bool ready = p.wait == WaitKind::Routine ? !IsRunning(p.awaited) : due(e, p);
    if (ready) Step(e, frame, now);
  }
  // Deeper down, an outer Step still holds its Entry reference and an outer pass may be indexing
  // the list.
  if (depth_ == 0) ReapDead();
}

void RoutineScheduler::ResumeFrameAndSecondWaits(int64_t frame, double now) {
  ResumeWhere(
      [&](const Entry& e, const RoutinePromise& p) {
        if (e.suspendFrame >= frame) return false;
        if (p.wait == WaitKind::Frame) return true;
        // A wait ending at 1.0 is due at 0.9999995, since adding 0.000001 passes it.
        return p.wait == WaitKind::Seconds && now + kTimeEpsilon >= e.wakeTime;
      },
      frame, now);
}

void RoutineScheduler::ResumeEndOfFrameWaits(int64_t frame, double now) {
  // ResumeWhere increments pass_ first: if it is 7 here, this pass is 8, and a routine suspended
  // during pass 8 waits for a later one.
  uint64_t pass = pass_ + 1;
  ResumeWhere(
      [&](const Entry& e, const RoutinePromise& p) { return p.wait == WaitKind::EndOfFrame && e.suspendPass < pass; },
      frame, now);
}

void RoutineScheduler::ReapDead() {
  std::erase_if(entries_, [this](auto& e) {
    if (!e->dead || e->running) return false;
    byId_.erase(e->id);
    return true;
  });
}

}  // namespace eng
