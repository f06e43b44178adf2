#include "engine/prefs/FilePrefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/JsonReader.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempInfix = ".tmp.";

std::string ErrnoText() { return std::strerror(errno); }

enum class ReadResult { kRead, kRefused, kTooLarge };

// The whole file, else the reason in error. Only a regular file of a store's size is
// read: never a device, a pipe or a folder (refused, with their kind named), nor a
// huge file. info is the file read, to make sure the one set aside is the same.
ReadResult ReadWholeFile(const fs::path& path, std::string& out, std::string& error, struct stat& info) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "it can't be read: " + ErrnoText();
    return ReadResult::kRefused;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode)                            ? "it is a folder, not a file"
            : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "it is a device, not a file"
            : S_ISFIFO(info.st_mode)                         ? "it is a pipe, not a file"
                                                             : "it is not a regular file";
    ::close(fd);
    return ReadResult::kRefused;
  }
  ReadResult result = size_t(info.st_size) > kSmallJsonLimits.maxBytes ? ReadResult::kTooLarge : ReadResult::kRead;
  out.clear();
  char buffer[4096];
  while (result == ReadResult::kRead) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "it can't be read: " + ErrnoText();
      result = ReadResult::kRefused;
    }
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > kSmallJsonLimits.maxBytes) result = ReadResult::kTooLarge;  // grew while being read
  }
  if (result == ReadResult::kTooLarge) error = "larger than a store can be";
  ::close(fd);
  return result;
}

// Whether path still names the file that was read (not one put in its place since).
bool SameFile(const fs::path& path, const struct stat& read) {
  struct stat now {};
  return ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == read.st_dev &&
         now.st_ino == read.st_ino;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable.
bool SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Temporary file, fsync, rename over the old one, fsync the folder.
bool ReplaceFileAtomically(const fs::path& path, const std::string& data, std::string& error) {
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "can't create the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  // One temporary name per process: two games saving at once never share one.
  fs::path temp = path;
  temp += kTempInfix + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "can't create " + temp.string() + ": " + ErrnoText();
    return false;
  }
  bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
  if (!written) error = "can't write " + temp.string() + ": " + ErrnoText();
  if (::close(fd) != 0 && written) {
    written = false;
    error = "can't write " + temp.string() + ": " + ErrnoText();
  }
  if (written && ::rename(temp.c_str(), path.c_str()) != 0) {
    written = false;
    error = "can't replace " + path.string() + ": " + ErrnoText();
  }
  if (!written) {
    ::unlink(temp.c_str());
    return false;
  }
  if (!SyncFolder(folder)) {
    error = "can't sync the folder " + folder.string() + ": " + ErrnoText();
    return false;
  }
  return true;
}

// "<file>.tmp.<pid>" for a process that no longer runs: left by a save cut short.
bool IsStaleTemp(const fs::path& candidate, const fs::path& store) {
  const std::string prefix = store.filename().string() + kTempInfix;
  const std::string name = candidate.filename().string();
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
  const std::string digits = name.substr(prefix.size());
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const pid_t pid = static_cast<pid_t>(std::stol(digits));
  if (pid == ::getpid()) return true;
  return pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
}

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

FilePrefs::FilePrefs(fs::path file, Log& log) : path_(std::move(file)), log_(log) { Load(); }

FilePrefs::~FilePrefs() {
  dirty_ = dirty_ || unsaved_;  // a last try for values a failed write left behind
  Flush();
}

fs::path FilePrefs::DefaultPath() {
  // The XDG rules ignore a relative data folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "TidyIsles" / "prefs.json";
  fs::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".local" / "share" / "TidyIsles" / "prefs.json";
}

void FilePrefs::Load() {
  if (path_.empty()) {
    log_.Error("No folder to save preferences in (neither XDG_DATA_HOME nor HOME is set): they last for this run only");
    return;
  }
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path_, ec))) return RemoveStaleTemps();  // first run
  std::string text, error;
  struct stat info {};
  const ReadResult read = ReadWholeFile(path_, text, error, info);
  if (read == ReadResult::kRefused) return Refuse(error);  // not our folder to tidy either
  RemoveStaleTemps();
  if (read == ReadResult::kTooLarge) return SetAside("unreadable: " + error, info);
  std::vector<std::string> dropped;
  if (!ParsePrefs(text, values_, &error, &dropped)) return SetAside("corrupt: " + error, info);
  if (!dropped.empty()) KeepAsideForLeftOutKeys(dropped, info);
}

// Only a file the game could read is ever moved or replaced: anything else at the
// path (a folder, a device such as /dev/zero) is left exactly as it is.
void FilePrefs::Refuse(const std::string& reason) {
  refused_ = true;
  values_.clear();
  log_.Error("Saved preferences " + path_.string() + " can't be used: " + reason +
             ". Nothing is read from it or written to it; progress lasts for this run only.");
}

void FilePrefs::RemoveStaleTemps() {
  const fs::path folder = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // Bounded: a folder of many files is not scanned to the end.
  for (int seen = 0; !ec && it != end && seen < 10'000; it.increment(ec), ++seen) {
    if (!IsStaleTemp(it->path(), path_)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) log_.Info("Removed " + it->path().string() + ", left by a save cut short");
  }
}

void FilePrefs::SetAside(const std::string& reason, const struct stat& read) {
  values_.clear();
  if (!SameFile(path_, read)) return Refuse("it changed while being read");
  fs::path aside = path_;
  aside += ".corrupt";
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(aside, ec))) fs::remove(aside, ec);  // an older one; never a folder
  fs::rename(path_, aside, ec);
  // Not moved, it stays the only copy: no save may replace it.
  refused_ = bool(ec);
  std::string where = ec ? " (and couldn't be moved aside: " + ec.message() + "; nothing is written to it)"
                         : "; kept as " + aside.string();
  log_.Warning("Saved preferences " + path_.string() + " are " + reason + where + ". Starting from defaults.");
}

// The good keys are kept; the file as it was is copied aside first, so the next save
// never replaces the only copy of the left-out values.
void FilePrefs::KeepAsideForLeftOutKeys(const std::vector<std::string>& dropped, const struct stat& read) {
  fs::path aside = path_;
  aside += ".corrupt";
  std::error_code ec;
  if (fs::exists(fs::symlink_status(aside, ec)) && !fs::is_regular_file(fs::symlink_status(aside, ec)))
    ec = std::make_error_code(std::errc::file_exists);
  else if (SameFile(path_, read))
    fs::copy_file(path_, aside, fs::copy_options::overwrite_existing, ec);
  else
    ec = std::make_error_code(std::errc::interrupted);
  constexpr size_t kShown = 5;
  for (size_t i = 0; i < dropped.size() && i < kShown; ++i)
    log_.Warning("Saved preferences " + path_.string() + ": " + dropped[i] + "; left out, the rest kept");
  if (dropped.size() > kShown)
    log_.Warning("Saved preferences " + path_.string() + ": " + std::to_string(dropped.size() - kShown) +
                 " more keys left out");
  if (!ec) return log_.Info("The saved preferences as they were are kept as " + aside.string());
  // Without the copy, saving would overwrite the only record of the left-out values.
  refused_ = true;
  log_.Error("Saved preferences " + path_.string() + " can't be copied aside (" + ec.message() +
             "), so nothing is written to it; progress lasts for this run only.");
}

void FilePrefs::Write(const PrefsValues& values) {
  if (path_.empty() || refused_) return;  // reported once, at load
  std::string error;
  const bool failedBefore = unsaved_;
  unsaved_ = !ReplaceFileAtomically(path_, SerializePrefs(values), error);
  // Said once per spell of failures, not on every change.
  if (unsaved_ && !failedBefore)
    log_.Error("Couldn't save preferences: " + error + ". They are kept for this run; each change tries again.");
  if (!unsaved_ && failedBefore) log_.Info("Preferences are saved again in " + path_.string());
}

}  // namespace eng
