/*
 * Loads the preferences from localStorage once, at construction, and writes the whole store back
 * whenever the base class flushes a change. The JavaScript helpers turn exceptions into a return
 * code, which decides between two states: memoryOnly_, set for good when the first read is
 * refused, and unsaved_, which follows the latest write.
 */
#include "engine/platform/web/WebPrefs.h"

#include <emscripten.h>

#include <cstdlib>

namespace eng {

namespace {

// 0: read (text in *out, malloc'd, or null when the key is unset); 1: storage refused.
EM_JS(int, tidy_storage_read, (const char* key, char** out), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    // The copy is malloc'd on the program's heap and the caller must free it; null tells an unset
    // key from an empty text.
    HEAPU32[out >> 2] = value === null ? 0 : allocateUTF8(value);
    return 0;
  } catch (e) {
    return 1;
  }
});

EM_JS(int, tidy_storage_write, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 0;
  } catch (e) {
    return 1;
  }
});

EM_JS(void, tidy_storage_persist, (), {
  try {
    // persist() answers with a promise, whose rejection the surrounding try can't catch.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
  } catch (e) {
  }
});

}  // namespace

WebPrefs::WebPrefs(Log& log, std::string key) : log_(log), key_(std::move(key)) {
  Load();
  tidy_storage_persist();
}

void WebPrefs::Load() {
  char* text = nullptr;
  if (tidy_storage_read(key_.c_str(), &text) != 0) return FallBackToMemory("the browser refuses storage");
  if (!text) return;
  std::string stored(text);
  std::free(text);
  std::string why;
  // A failed parse leaves values_ untouched, so it is still empty when the game starts afresh.
  if (ParsePrefs(stored, values_, &why)) return;
  log_.Warning("Saved progress is damaged (" + why + "); starting afresh, the old data kept as " + key_ + ".corrupt");
  tidy_storage_write((key_ + ".corrupt").c_str(), stored.c_str());
}

void WebPrefs::Write(const PrefsValues& values) {
  if (memoryOnly_) return;
  // Comparing with the previous outcome logs only the changes between failing and working.
  const bool failedBefore = unsaved_;
  unsaved_ = tidy_storage_write(key_.c_str(), SerializePrefs(values).c_str()) != 0;
  // Full storage may free up: each change tries again, and the warning comes once.
  if (unsaved_ && !failedBefore)
    log_.Warning("Progress can't be saved now (the browser's storage is full or switched off); each change tries again");
  if (!unsaved_ && failedBefore) log_.Info("Progress is saved again");
}

void WebPrefs::FallBackToMemory(const std::string& why) {
  memoryOnly_ = true;
  log_.Warning("Progress can't be saved (" + why + "): it lasts only until the page closes");
}

}  // namespace eng
