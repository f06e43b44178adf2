// The haptics output a platform offers: controller rumble on desktop, the browser's
// vibration on the web, a recorder headless. The game finds it as an engine service,
// engine.Get<eng::HapticsOutput>(), and never sees the device behind it.
//
//   if (auto* haptics = engine.Get<eng::HapticsOutput>()) haptics->Play(25, 0.6f);
#pragma once
#include <algorithm>
#include <vector>

namespace eng {

class HapticsOutput {
 public:
  virtual ~HapticsOutput() = default;
  // One pulse: durationMs long, strength from 0 (nothing) to 1 (strongest). Out of
  // range values are clamped; a device without haptics ignores the call.
  virtual void Play(int durationMs, float strength) = 0;
};

// Keeps every pulse, for headless runs and tests.
class HapticsRecorder : public HapticsOutput {
 public:
  struct Pulse {
    int durationMs;
    float strength;
  };
  void Play(int durationMs, float strength) override {
    pulses_.push_back({std::max(durationMs, 0), std::clamp(strength, 0.0f, 1.0f)});
  }
  const std::vector<Pulse>& pulses() const { return pulses_; }
  void Clear() { pulses_.clear(); }

 private:
  std::vector<Pulse> pulses_;
};

}  // namespace eng
