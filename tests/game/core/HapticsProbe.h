// A fixture with the haptics chain of a running game: an initialised haptics manager,
// a level's haptics gate and the headless haptics recorder, on an engine with an
// in-memory save store. It counts the impacts played, by kind.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Vibration.h"
#include "game/core/VibrationManager.h"

struct HapticsProbe : ::testing::Test {
  using VibrationManager = Quillfern::Managers::VibrationManager;

  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  std::shared_ptr<eng::HapticsRecorder> haptics = ProvideRecorder();
  VibrationManager* manager = MakeManager();
  Quillfern::Managers::Vibration* gate =
      engine.activeScene().CreateObject("Gate")->AddComponent<Quillfern::Managers::Vibration>();

  std::shared_ptr<eng::HapticsRecorder> ProvideRecorder() {
    auto recorder = std::make_shared<eng::HapticsRecorder>();
    engine.Provide<eng::HapticsOutput>(recorder);
    return recorder;
  }
  VibrationManager* MakeManager() {
    auto* m = engine.activeScene().CreateObject("Haptics")->AddComponent<VibrationManager>();
    m->managerName = "Haptics";
    m->Init();
    return m;
  }
  int Impacts(game::ImpactType type) const {
    const auto pulse = VibrationManager::PulseOf(type);
    int n = 0;
    for (auto& p : haptics->pulses()) n += p.durationMs == pulse->durationMs && p.strength == pulse->strength;
    return n;
  }
  int Impacts() const { return static_cast<int>(haptics->pulses().size()); }
  void ClearImpacts() { haptics->Clear(); }
};
