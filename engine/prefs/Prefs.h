// Saved preferences: a store of counters by key. A key never written reads 0.
//
// Every value is a whole number from 0 to kMaxValue: the game keeps levels, gold and
// flags here, none of them negative, and the ceiling leaves room for sums without
// overflow. SetInt holds a value to that range and leaves out a key that is empty or
// longer than kMaxKeyBytes, or new beyond kMaxKeys, so no write makes a store that the
// next start would have to call corrupt.
//
// Values are batched and written once per frame (Flush, from the engine's end of
// frame), so they reach storage within the frame they are set in, and at once when
// the application is paused. The game finds the
// store as engine.Get<Prefs>(), so provide a backend under this type:
//   engine.Provide<Prefs>(std::make_shared<FilePrefs>(path, engine.log()));
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

using PrefsValues = std::map<std::string, int, std::less<>>;

class Prefs : public EngineSystem {
 public:
  static constexpr int kMinValue = 0;
  static constexpr int kMaxValue = 1'000'000'000;
  static constexpr size_t kMaxKeys = 10'000;
  static constexpr size_t kMaxKeyBytes = 1024;

  int GetInt(std::string_view key, int fallback = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  const PrefsValues& values() const { return values_; }

  void EndFrame() override { Flush(); }
  // Going to the background may be the last thing the app does: write at once.
  void ApplicationPaused(bool paused) override { Flush(); }
  void Flush();

 protected:
  // Backends write the whole store; called only when something changed. A backend
  // that fails keeps the values in memory and tries again on the next change.
  virtual void Write(const PrefsValues& values) = 0;
  PrefsValues values_;
  bool dirty_ = false;
};

class MemoryPrefs : public Prefs {
 protected:
  void Write(const PrefsValues&) override {}
};

// The stored form, shared by the file and browser backends: one JSON object of
// integers, {"Gold": 120, "Level": 3}.
std::string SerializePrefs(const PrefsValues& values);
// Fills out only if the whole text is a valid store; otherwise leaves out alone and
// says why in error (if given). Invalid: not JSON within the small-file limits, a key
// given twice, more than kMaxKeys keys, or (without dropped) any key that is empty or
// too long or whose value is not a whole number from kMinValue to kMaxValue.
bool ParsePrefs(std::string_view text, PrefsValues& out, std::string* error = nullptr);
// The same, but a bad key or value alone is left out and described in dropped, so one
// value out of range doesn't cost the player the rest of the store.
bool ParsePrefs(std::string_view text, PrefsValues& out, std::string* error, std::vector<std::string>* dropped);

}  // namespace eng
