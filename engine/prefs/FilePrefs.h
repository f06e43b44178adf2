// Saved preferences in one JSON file (native builds).
//
// The file is read once, when the store is made. Each write replaces it atomically:
// the new contents go to "<file>.tmp.<pid>" in the same folder, are synced to disk,
// renamed over the old file, and the folder is synced, so a crash or power cut leaves
// either the old or the new file, never a mix. A crash may leave the temporary file
// behind; it is never read, and the next start removes those of processes that no
// longer run.
//
// A file that can't be read or doesn't hold a valid store (see ParsePrefs: one bad
// value makes the whole file suspect) is renamed to "<file>.corrupt", replacing an older one, and the store starts
// from defaults with a warning in the log. A failed write logs an error, once until a
// write succeeds again; the values stay in memory and the next change, or closing the
// store, tries again.
#pragma once
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace eng {

class FilePrefs : public Prefs {
 public:
  FilePrefs(std::filesystem::path file, Log& log);
  ~FilePrefs() override;  // writes what the last frame left unwritten

  // $XDG_DATA_HOME/TidyIsles/prefs.json, else ~/.local/share/TidyIsles/prefs.json;
  // empty if neither the variable nor a home folder is known.
  static std::filesystem::path DefaultPath();
  const std::filesystem::path& path() const { return path_; }

 protected:
  void Write(const PrefsValues& values) override;

 private:
  void Load();
  void RemoveStaleTemps();
  void SetAside(const std::string& reason);

  std::filesystem::path path_;
  Log& log_;
  bool unsaved_ = false;  // the last write failed
};

}  // namespace eng
