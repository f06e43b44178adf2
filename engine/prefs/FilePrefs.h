// Saved preferences in one JSON file (native builds).
//
// The file is read once, when the store is made. Each write replaces it atomically:
// the new contents go to "<file>.tmp.<pid>" in the same folder, are synced to disk,
// renamed over the old file, and the folder is synced, so a crash or power cut leaves
// either the old or the new file, never a mix. A crash may leave the temporary file
// behind; it is never read, and the next start removes those of processes that no
// longer run.
//
// A regular file that doesn't hold a valid store is renamed to "<file>.corrupt",
// replacing an older one, and the store starts from defaults with a warning in the log.
// A key or value alone that is bad (a negative gold) is left out with a warning naming
// it, and the rest kept; the file as it was is first copied to "<file>.corrupt". Anything
// else at the path, such as a folder, a device or a file the game may not read, is
// never moved or written: the store runs in memory with an error in the log. A failed
// write logs an error, once until a write succeeds again; the values stay in memory and
// the next change, or closing the store, tries again.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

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
  void Refuse(const std::string& reason);
  void SetAside(const std::string& reason, const struct stat& read);
  void KeepAsideForLeftOutKeys(const std::vector<std::string>& dropped, const struct stat& read);

  std::filesystem::path path_;
  Log& log_;
  bool unsaved_ = false;  // the last write failed
  bool refused_ = false;  // the path is not ours to write: the store lives in memory
};

}  // namespace eng
