// Saved preferences: an integer key/value store. A key never written reads 0.
//
// Values are batched and written once per frame (Flush, from the engine's end of
// frame), so they reach storage within the frame they are set in.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng {

class Prefs : public EngineSystem {
 public:
  int GetInt(std::string_view key, int fallback = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

  void EndFrame() override { Flush(); }
  void Flush();

 protected:
  // Backends write the whole store; called only when something changed.
  virtual void Write(const std::map<std::string, int, std::less<>>& values) = 0;
  std::map<std::string, int, std::less<>> values_;
  bool dirty_ = false;
};

class MemoryPrefs : public Prefs {
 protected:
  void Write(const std::map<std::string, int, std::less<>>&) override {}
};

}  // namespace eng
