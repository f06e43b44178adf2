// Haptics in the browser: navigator.vibrate where it exists (Android browsers, once
// the player has touched the page); nothing elsewhere (iOS has no vibration API).
// Vibration has no strength, so a pulse keeps its length and only a zero strength is
// dropped.
#pragma once
#include "engine/core/Haptics.h"

namespace eng {

class WebHaptics : public HapticsOutput {
 public:
  void Play(int durationMs, float strength) override;
};

}  // namespace eng
