/*
 * Sends flag reads and writes to the saved preferences under a prefixed key when the engine has
 * them, and to the in-memory store otherwise.
 */
#include "engine/prefs/PrefsReportStore.h"

#include "engine/prefs/Prefs.h"

namespace eng {

int PrefsReportStore::GetFlag(std::string_view key) const {
  if (const Prefs* prefs = engine_.Get<Prefs>()) return prefs->GetInt(PrefsKey(key));
  return MemoryReportStore::GetFlag(key);
}

void PrefsReportStore::SetFlag(std::string_view key, int value) {
  if (Prefs* prefs = engine_.Get<Prefs>()) return prefs->SetInt(PrefsKey(key), value);
  MemoryReportStore::SetFlag(key, value);
}

}  // namespace eng
