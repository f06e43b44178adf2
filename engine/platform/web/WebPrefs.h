// Saved preferences in the browser's localStorage, under one key, in the same JSON form
// as the desktop's file.
//
// Every storage call is guarded: storage refused at start (a private window, storage
// switched off) makes the store carry on in memory, with a warning in the log, instead
// of failing. A write refused later (storage full) is warned about once and tried
// again on the next change, so saving resumes once space is freed. A stored
// value that is not a valid store is copied to "<key>.corrupt" and the game starts
// from defaults; a bad key alone is left out and the rest kept, after the same copy.
// Until that copy is made (storage full), nothing is written, so the only copy of a
// damaged save is never overwritten. While progress isn't being saved the page shows a
// small notice (tidyPage.saveNotice). The browser is asked to keep the storage
// (persist()), so it is not cleared under storage pressure.
#pragma once
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace eng {

class WebPrefs : public Prefs {
 public:
  explicit WebPrefs(Log& log, std::string key = "tidyisles.prefs");
  bool inMemoryOnly() const { return memoryOnly_; }

 protected:
  void Write(const PrefsValues& values) override;

 private:
  void Load();
  void FallBackToMemory(const std::string& why);
  bool KeepDamagedCopy();
  void ShowNotice(bool shown);

  Log& log_;
  std::string key_;
  bool memoryOnly_ = false;
  bool unsaved_ = false;        // the last write was refused
  bool damagedUnkept_ = false;  // the stored text is damaged and not yet copied aside
  bool noticeShown_ = false;
};

}  // namespace eng
