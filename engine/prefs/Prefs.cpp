#include "engine/prefs/Prefs.h"

#include <limits>

namespace eng {

int Prefs::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = value;
  dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

void Prefs::Flush() {
  if (!dirty_) return;
  dirty_ = false;
  Write(values_);
}

std::string SerializePrefs(const PrefsValues& values) {
  Json j = Json::object();
  for (auto& [key, value] : values) j[key] = value;
  // A key that isn't valid UTF-8 is stored with U+FFFD in place of the bad bytes
  // rather than failing the whole save.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

static bool Reject(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool ParsePrefs(std::string_view text, PrefsValues& out, std::string* error) {
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return Reject(error, "not valid JSON");
  if (!j.is_object()) return Reject(error, "not a JSON object");
  PrefsValues parsed;
  for (auto& [key, value] : j.items()) {
    bool fits = value.is_number_integer() &&
                (value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                            : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                  value.get<int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) return Reject(error, "\"" + key + "\" is " + value.dump() + ", not a whole number");
    parsed[key] = value.get<int>();
  }
  out = std::move(parsed);
  return true;
}

}  // namespace eng
