// The saved store under kill -9: tools/save-trials.sh runs `save_trial write FILE`,
// which rewrites the store as fast as it can, kills it at a random moment, and runs
// `save_trial check FILE LAST`, which starts a store on the file as the next game
// would and checks what it finds.
//
// Each write is one whole state: every key holds the same generation number, one more
// than the last. So after any kill the file must parse, hold one generation in every
// key, never go back past LAST (the generation the previous check saw), and the start
// must leave no temporary file behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/FilePrefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 64;

std::string KeyOf(int i) { return "Key_" + std::to_string(i); }

[[noreturn]] void WriteForever(const fs::path& file) {
  eng::Log log;
  eng::FilePrefs prefs(file, log);
  for (int n = prefs.GetInt(KeyOf(0)) + 1;; ++n) {
    for (int i = 0; i < kKeys; ++i) prefs.SetInt(KeyOf(i), n);
    prefs.Flush();
  }
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "save trial failed: %s\n", why.c_str());
  return 1;
}

int Check(const fs::path& file, int last) {
  eng::Log log;
  eng::FilePrefs prefs(file, log);
  for (const eng::LogLine& line : log.Lines())
    if (line.level != eng::LogLevel::Info) return Fail("the store did not load cleanly: " + line.text);
  const int n = prefs.GetInt(KeyOf(0));
  if (n < last) return Fail("generation " + std::to_string(n) + " is older than " + std::to_string(last));
  if (n > 0 && prefs.values().size() != size_t(kKeys)) return Fail("a partial state on disk");
  for (int i = 0; i < kKeys; ++i)
    if (prefs.GetInt(KeyOf(i)) != n) return Fail(KeyOf(i) + " is from another write than " + KeyOf(0));
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path() != file) return Fail(entry.path().string() + " is left after the start");
  std::printf("%d\n", n);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "write" && argc == 3) WriteForever(argv[2]);
  if (mode == "check" && argc == 4) return Check(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr, "usage: save_trial write FILE | save_trial check FILE LAST_GENERATION\n");
  return 64;
}
