#include "engine/platform/web/WebPrefs.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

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

// 0: the text under from is now also under to.
EM_JS(int, tidy_storage_copy, (const char* from, const char* to), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(from));
    if (value !== null) window.localStorage.setItem(UTF8ToString(to), value);
    return 0;
  } catch (e) {
    return 1;
  }
});

// The page's small notice that progress isn't being saved; an empty text takes it away.
EM_JS(void, tidy_save_notice, (const char* text), {
  if (window.tidyPage && window.tidyPage.saveNotice) window.tidyPage.saveNotice(UTF8ToString(text));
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
  std::vector<std::string> dropped;
  if (ParsePrefs(stored, values_, &why, &dropped)) {
    for (const std::string& d : dropped) log_.Warning("Saved progress: " + d + "; left out, the rest kept");
    if (!dropped.empty()) KeepDamagedCopy();
    return;
  }
  log_.Warning("Saved progress is damaged (" + why + "); starting afresh");
  KeepDamagedCopy();
}

// The stored text goes to "<key>.corrupt" before anything replaces it. Without room for
// the copy nothing is saved, so the next save can't overwrite the only one; each change
// tries the copy again.
bool WebPrefs::KeepDamagedCopy() {
  const std::string aside = key_ + ".corrupt";
  const bool kept = tidy_storage_copy(key_.c_str(), aside.c_str()) == 0;
  if (kept && damagedUnkept_) log_.Info("The damaged saved progress is kept as " + aside + " now");
  if (kept && !damagedUnkept_) log_.Info("The saved progress as it was is kept as " + aside);
  if (!kept && !damagedUnkept_) {
    log_.Warning("The damaged saved progress can't be kept as " + aside +
                 " (the browser's storage is full): it is left as it is and progress isn't saved");
    ShowNotice(true);
  }
  damagedUnkept_ = !kept;
  return kept;
}

void WebPrefs::Write(const PrefsValues& values) {
  if (memoryOnly_) return;
  if (damagedUnkept_ && !KeepDamagedCopy()) return;
  const bool failedBefore = unsaved_;
  unsaved_ = tidy_storage_write(key_.c_str(), SerializePrefs(values).c_str()) != 0;
  // Full storage may free up: each change tries again, and the warning comes once.
  if (unsaved_ && !failedBefore)
    log_.Warning("Progress can't be saved now (the browser's storage is full or switched off); each change tries again");
  if (!unsaved_ && failedBefore) log_.Info("Progress is saved again");
  ShowNotice(unsaved_);
}

void WebPrefs::FallBackToMemory(const std::string& why) {
  memoryOnly_ = true;
  log_.Warning("Progress can't be saved (" + why + "): it lasts only until the page closes");
  ShowNotice(true);
}

void WebPrefs::ShowNotice(bool shown) {
  if (shown == noticeShown_) return;
  noticeShown_ = shown;
  tidy_save_notice(shown ? "Your progress can't be saved right now: the browser's storage is full or switched off."
                         : "");
}

}  // namespace eng
