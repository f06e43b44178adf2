// Which trigger pairs overlap, step after step: tells the pairs that started and
// stopped overlapping, in a stable order (by when each collider joined the world).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct TriggerPair {
  uint32_t uidA;  // uidA < uidB
  uint32_t uidB;
  uint32_t proxyA;
  uint32_t proxyB;
  uint64_t key() const { return (static_cast<uint64_t>(uidA) << 32) | uidB; }
};

class TriggerTracker {
 public:
  void Begin() { current_.clear(); }
  // Keeps the last step's pairs that pass `keep` without testing them again.
  template <class F>
  void Carry(F&& keep) {
    for (const TriggerPair& p : previous_)
      if (keep(p)) current_.push_back(p);
  }
  void Add(uint32_t uid1, uint32_t proxy1, uint32_t uid2, uint32_t proxy2);
  // Ends the step: `left` and `entered` get the differences with the last one.
  void Finish(std::vector<TriggerPair>& entered, std::vector<TriggerPair>& left);
  // A collider left the world: its pairs end without a call.
  void Forget(uint32_t uid);
  size_t size() const { return previous_.size(); }
  // After Finish: the pairs of this step, and of the step before.
  const std::vector<TriggerPair>& pairs() const { return previous_; }
  const std::vector<TriggerPair>& lastPairs() const { return current_; }

 private:
  std::vector<TriggerPair> current_;
  std::vector<TriggerPair> previous_;  // sorted by key
};

}  // namespace eng
