/*
 * Sorts and dedupes the step's pairs gathered in current_, compares them with the sorted previous_
 * to find what started and stopped, then swaps the two lists.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

namespace eng {

void TriggerTracker::Add(uint32_t uid1, uint32_t proxy1, uint32_t uid2, uint32_t proxy2) {
  // The smaller uid goes first, each proxy moving with its uid, so (7, 3) and (3, 7) share one
  // key.
  if (uid1 < uid2)
    current_.push_back({uid1, uid2, proxy1, proxy2});
  else
    current_.push_back({uid2, uid1, proxy2, proxy1});
}

void TriggerTracker::Finish(std::vector<TriggerPair>& entered, std::vector<TriggerPair>& left) {
  entered.clear();
  left.clear();
  auto byKey = [](const TriggerPair& a, const TriggerPair& b) { return a.key() < b.key(); };
  // set_difference needs sorted input; previous_ was sorted here a step ago, and erasing keeps its
  // order.
  std::sort(current_.begin(), current_.end(), byKey);
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const TriggerPair& a, const TriggerPair& b) { return a.key() == b.key(); }),
                 current_.end());
  std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(), std::back_inserter(entered),
                      byKey);
  std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(), std::back_inserter(left),
                      byKey);
  std::swap(current_, previous_);
}

void TriggerTracker::Forget(uint32_t uid) {
  std::erase_if(previous_, [uid](const TriggerPair& p) { return p.uidA == uid || p.uidB == uid; });
}

}  // namespace eng
