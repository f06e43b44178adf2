// Saved preferences: an integer key/value store. A key never written reads 0.
//
// Values are batched and written once per frame (Flush, from the engine's end of
// frame), so they reach storage within the frame they are set in. The game finds the
// store as engine.Get<Prefs>(), so provide a backend under this type:
//   engine.Provide<Prefs>(std::make_shared<FilePrefs>(path, engine.log()));
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng {

using PrefsValues = std::map<std::string, int, std::less<>>;

class Prefs : public EngineSystem {
 public:
  int GetInt(std::string_view key, int fallback = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  const PrefsValues& values() const { return values_; }

  void EndFrame() override { Flush(); }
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
// says why in error (if given). Anything but whole numbers in int range is invalid.
bool ParsePrefs(std::string_view text, PrefsValues& out, std::string* error = nullptr);

}  // namespace eng
