/*
 * Keeps the counters in a sorted map and turns them into JSON text and back. Setters and deletes
 * change only the map and raise dirty_; Flush later hands the whole map to the backend's Write, so
 * many changes between two flushes cost one write. ParsePrefs checks loaded text against the same
 * key and value limits that SetInt enforces.
 */
#include "engine/prefs/Prefs.h"

#include <algorithm>

#include "engine/core/JsonReader.h"

namespace eng {

int Prefs::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
  value = std::clamp(value, kMinValue, kMaxValue);
  auto it = values_.find(key);
  // The limits bar new keys only, so a full store still updates the keys it has.
  if (it == values_.end() && (key.empty() || key.size() > kMaxKeyBytes || values_.size() >= kMaxKeys)) return;
  // Compared after clamping: setting -5 on a key that holds 0 changes nothing and causes no write.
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
  // Cleared before Write, so a backend that raises dirty_ again inside Write is called at the next
  // Flush.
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

// Why a key or its value can't be kept, or empty if both are fine.
static std::string Fault(const std::string& key, const Json& value) {
  if (key.empty() || key.size() > Prefs::kMaxKeyBytes)
    return "a key of " + std::to_string(key.size()) + " bytes (1 to " + std::to_string(Prefs::kMaxKeyBytes) +
           " allowed)";
  // Signed and unsigned both compare safely as int64_t once known to be below it.
  const bool whole =
      value.is_number_integer() && (!value.is_number_unsigned() || value.get<uint64_t>() <= uint64_t(Prefs::kMaxValue));
  // The order matters: get<int64_t> runs only once whole has ruled out strings, fractions and huge
  // unsigned numbers.
  const bool fits = whole && value.get<int64_t>() >= Prefs::kMinValue && value.get<int64_t>() <= Prefs::kMaxValue;
  if (fits) return {};
  auto shown = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  return shown(Json(key)) + " is " + shown(value) + ", not a whole number from " + std::to_string(Prefs::kMinValue) +
         " to " + std::to_string(Prefs::kMaxValue);
}

bool ParsePrefs(std::string_view text, PrefsValues& out, std::string* error, std::vector<std::string>* dropped) {
  Json j;
  try {
    j = ReadJson(text, kSmallJsonLimits);
  } catch (const JsonReadError& e) {
    return Reject(error, std::string("not valid JSON (") + e.what() + ")");
  }
  if (!j.is_object()) return Reject(error, "not a JSON object");
  // Counted before bad keys are left out, so too many keys reject the text even when dropped is
  // given.
  if (j.size() > Prefs::kMaxKeys) return Reject(error, "more than " + std::to_string(Prefs::kMaxKeys) + " keys");
  PrefsValues parsed;
  std::vector<std::string> left;
  for (auto& [key, value] : j.items()) {
    if (std::string why = Fault(key, value); !why.empty()) {
      if (!dropped) return Reject(error, why);
      left.push_back(std::move(why));
      continue;
    }
    parsed[key] = static_cast<int>(value.get<int64_t>());
  }
  // Both outputs are assigned only here, so every rejection above leaves them untouched; dropped
  // is replaced, not appended to.
  out = std::move(parsed);
  if (dropped) *dropped = std::move(left);
  return true;
}

bool ParsePrefs(std::string_view text, PrefsValues& out, std::string* error) {
  // With null for dropped, the first bad key or value rejects the whole text.
  return ParsePrefs(text, out, error, nullptr);
}

}  // namespace eng
