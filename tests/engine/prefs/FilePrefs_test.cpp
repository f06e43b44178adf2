// The file backend: frame batching, corruption handling and atomic replacement.
#include "engine/prefs/FilePrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/core/Reflect.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder of its own. The store's parent folder isn't made here, so a test
// may let the first save create it or put something in its way.
struct FilePrefsTest : testing::Test {
  fs::path folder;
  fs::path file;
  Log log;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tidy-prefs-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and the
    // pattern then holds the real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "TidyIsles" / "prefs.json";
  }
  void TearDown() override {
    std::error_code ec;
    // A folder without owner write access can't be emptied, so the permissions are added back
    // first. The error code keeps a failed clean-up from throwing.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder, ec);
  }

  // Bytes come back unchanged. A missing file reads as an empty string, which OnDisk then reports
  // as a parse failure.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Goes through the strict parser, where one bad value refuses the whole text, so each use also
  // checks that the file is well formed.
  PrefsValues OnDisk() const {
    PrefsValues values;
    std::string error;
    EXPECT_TRUE(ParsePrefs(Read(file), values, &error)) << error;
    return values;
  }
};

TEST_F(FilePrefsTest, MissingFileStartsEmptyWithoutAWarning) {
  FilePrefs prefs(file, log);
  EXPECT_EQ(prefs.GetInt("Level"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_FALSE(fs::exists(file)) << "reading alone writes nothing";
}

// Saves its gold in every update; the file must hold it as soon as that frame ends.
struct GoldSaver : Component {
  int gold = 0;
  // Counts up before saving, so the first frame saves 1 and the second 2.
  void Update() override { engine().Get<Prefs>()->SetInt("Gold", ++gold); }
};

TEST_F(FilePrefsTest, ValuesReachTheFileAtTheEndOfTheFrameTheyAreSetIn) {
  Engine engine;
  auto& prefs = engine.Provide<Prefs>(std::make_shared<FilePrefs>(file, engine.log()));
  ASSERT_EQ(engine.Get<Prefs>(), &prefs);
  auto* saver = engine.activeScene().CreateObject("Saver")->AddComponent<GoldSaver>();
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(OnDisk(), (PrefsValues{{"Gold", 1}}));
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(OnDisk(), (PrefsValues{{"Gold", 2}}));

  // Left on, the saver would set Gold again during the next frame, before the flush, and undo the
  // delete below.
  saver->SetEnabled(false);
  prefs.SetInt("Level", 2);
  prefs.DeleteKey("Gold");
  EXPECT_EQ(OnDisk(), (PrefsValues{{"Gold", 2}})) << "batched until the end of the frame";
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(OnDisk(), (PrefsValues{{"Level", 2}}));
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";

  // A second store has nothing but the file to go by, so this shows that the delete was saved too.
  FilePrefs reloaded(file, log);
  EXPECT_EQ(reloaded.GetInt("Level"), 2);
  EXPECT_EQ(reloaded.GetInt("Gold"), 0);
}

TEST_F(FilePrefsTest, ValuesSetAfterTheLastFrameAreWrittenWhenTheStoreCloses) {
  {
    // No frame runs and nothing calls Flush, so the write has to come from the destructor at the
    // end of this scope.
    FilePrefs prefs(file, log);
    prefs.SetInt("Vibration", 1);
  }
  EXPECT_EQ(OnDisk(), (PrefsValues{{"Vibration", 1}}));
}

TEST_F(FilePrefsTest, CorruptFileIsKeptAsideAndTheStoreStartsFromDefaults) {
  const std::string valid = SerializePrefs({{"Gold", 1234567}, {"Level", 3}, {"ToolPower", 2}});
  // The texts are std::string so that one can hold a NUL: its length, 21, is given because the
  // literal alone would stop after the first object and be a valid store. The deep nesting would
  // exhaust the stack of a parser that recursed without a limit.
  const std::pair<const char*, std::string> cases[] = {
      {"garbage",
       "\x7f"
       "ELF\x02\x01 not a save"},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"empty", ""},
      {"a list", "[3, 4]"},
      {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']')},
      {"a key twice", "{\"Gold\": 4, \"Gold\": 400000}"},
      {"a NUL after the store", std::string("{\"Gold\": 4}\0{\"Level\":", 21)},
  };
  for (auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    Put(file, text);
    // A log for each case, so a warning from an earlier one can't satisfy the checks.
    Log caseLog;
    FilePrefs prefs(file, caseLog);
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_EQ(prefs.GetInt("Level"), 0);
    EXPECT_EQ(Read(fs::path(file) += ".corrupt"), text) << "the bad file is kept, byte for byte";
    // The bad file is moved, not copied: the path stays empty until the next save. Each case also
    // has to replace the .corrupt file of the one before.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(caseLog.Contains("corrupt", LogLevel::Warning));
    EXPECT_TRUE(caseLog.Contains(file.string(), LogLevel::Warning));
    prefs.SetInt("Level", 1);
    prefs.Flush();
    EXPECT_EQ(OnDisk(), (PrefsValues{{"Level", 1}})) << "the next save starts afresh";
  }
}

// A folder, a device or a pipe at the store's path is not the game's to move or
// replace: a run with its store there once renamed the machine's /dev/zero. The
// devices are reached through links in the test's own folder, so that even a faulty
// build moves only the link.
TEST_F(FilePrefsTest, AnythingButAFileIsLeftAsItIsAndNeverWritten) {
  fs::create_directories(file.parent_path());
  const fs::path fifo = folder / "pipe";
  // Opening a pipe for reading blocks until a writer comes, so a store that opened the path before
  // checking its type would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"folder", [&] { fs::create_directories(file); }},
      {"device", [&] { fs::create_symlink("/dev/zero", file); }},
      {"pipe", [&] { fs::create_symlink(fifo, file); }},
  };
  for (auto& [kind, make] : cases) {
    SCOPED_TRACE(kind);
    make();
    // Looks at the link itself, not its target, so for the device and the pipe this is a symlink
    // and must still be one afterwards.
    const auto before = fs::symlink_status(file).type();
    Log caseLog;
    {
      // The scope ends before the checks, so they also cover what closing the store does with the
      // unsaved value.
      FilePrefs prefs(file, caseLog);
      EXPECT_TRUE(prefs.values().empty());
      prefs.SetInt("Gold", 5);
      prefs.Flush();
      EXPECT_EQ(prefs.GetInt("Gold"), 5) << "the run goes on in memory";
    }
    EXPECT_EQ(fs::symlink_status(file).type(), before) << "left where it was, as it was";
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(file) += ".corrupt")));
    EXPECT_TRUE(caseLog.Contains("it is a " + std::string(kind) + ", not a file", LogLevel::Error));
    EXPECT_EQ(caseLog.Count(LogLevel::Error), 1) << "said once; no write tried";
    // Removes the link and not what it points to, which clears the path for the next case.
    fs::remove_all(file);
  }
}

// One value out of range cost the player the whole store; now only that key goes.
TEST_F(FilePrefsTest, ABadKeyAloneIsLeftOutAndTheFileKeptAsideFirst) {
  // Each text also holds a good Level that must survive. 2147483600 fits an int but is above the
  // store's own ceiling, Prefs::kMaxValue.
  const std::pair<const char*, std::string> cases[] = {
      {"negative gold", R"({"Gold": -40, "Level": 2})"},
      {"a fraction", R"({"Gold": 10.5, "Level": 2})"},
      {"a text value", R"({"Gold": "lots", "Level": 2})"},
      {"gold near the int limit", R"({"Gold": 2147483600, "Level": 2})"},
      {"an empty key", R"({"": 3, "Gold": 7, "Level": 2})"},
  };
  for (auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    Put(file, text);
    Log caseLog;
    // ParsePrefs refuses these texts as a whole; loading a store is more lenient and drops just
    // the bad key.
    FilePrefs prefs(file, caseLog);
    EXPECT_EQ(prefs.GetInt("Level"), 2) << "the rest is kept";
    EXPECT_FALSE(prefs.HasKey("")) << "the bad key is not";
    // A dropped key reads as the default 0. With the empty key Gold itself is good and stays 7.
    EXPECT_EQ(prefs.GetInt("Gold"), std::string(what) == "an empty key" ? 7 : 0);
    EXPECT_EQ(caseLog.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(
        caseLog.Contains(std::string(what) == "an empty key" ? "a key of 0 bytes" : "\"Gold\" is", LogLevel::Warning));
    EXPECT_EQ(Read(fs::path(file) += ".corrupt"), text) << "the file as it was, before the next save replaces it";
    prefs.SetInt("ToolPower", 1);
    prefs.Flush();
    // OnDisk parses strictly, so this also shows that the bad key didn't reach the new file.
    EXPECT_EQ(OnDisk().at("Level"), 2);
    EXPECT_EQ(OnDisk().count("ToolPower"), 1u);
  }
}

TEST_F(FilePrefsTest, FailedWriteLogsAnErrorKeepsValuesAndRetriesOnTheNextChange) {
  // A plain file in the folder's place makes the save fail even for root, which read-only
  // permissions would not.
  Put(folder / "TidyIsles", "a file where the folder should be");
  FilePrefs prefs(file, log);
  prefs.SetInt("Gold", 7);
  prefs.Flush();
  EXPECT_TRUE(log.Contains("Couldn't save preferences", LogLevel::Error));
  EXPECT_EQ(prefs.GetInt("Gold"), 7);
  prefs.Flush();
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "nothing changed, so nothing retried";
  prefs.SetInt("Gold", 8);
  prefs.Flush();
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a failure that goes on is reported once, not on every change";

  fs::remove(folder / "TidyIsles");
  // The flush needs a new change to try again. Gold was set to 8 before the failed attempt, so
  // finding it on disk shows that the values were held.
  prefs.SetInt("Level", 1);
  prefs.Flush();
  EXPECT_EQ(OnDisk(), (PrefsValues{{"Gold", 8}, {"Level", 1}})) << "the retry writes the whole store";
  EXPECT_TRUE(log.Contains("saved again", LogLevel::Info));
}

TEST_F(FilePrefsTest, StartRemovesTemporaryFilesOfSavesCutShortOnly) {
  Put(file, SerializePrefs({{"Gold", 3}}));
  // A pid far above any the system hands out is a process that no longer runs.
  const fs::path dead = fs::path(file) += ".tmp.999999999";
  // The parent process stands for another running game: its pid is live and isn't this test's own.
  const fs::path running = fs::path(file) += ".tmp." + std::to_string(::getppid());
  const fs::path other = folder / "TidyIsles" / "prefs.json.tmp.notes";
  for (const fs::path& p : {dead, running, other}) Put(p, "{}");
  // The clean-up happens in the constructor; nothing is set or flushed before the checks.
  FilePrefs prefs(file, log);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(running)) << "another game may be saving right now";
  EXPECT_TRUE(fs::exists(other)) << "not a temporary save";
  EXPECT_EQ(prefs.GetInt("Gold"), 3);
}

TEST_F(FilePrefsTest, ClosingTheStoreRetriesAFailedWrite) {
  Put(folder / "TidyIsles", "a file where the folder should be");
  {
    FilePrefs prefs(file, log);
    prefs.SetInt("Gold", 7);
    prefs.Flush();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The way is cleared while the store is open and nothing changes afterwards, so the write can
    // come only from closing it.
    fs::remove(folder / "TidyIsles");
  }
  EXPECT_EQ(OnDisk(), (PrefsValues{{"Gold", 7}}));
}

TEST(FilePrefsPath, FollowsXdgDataHomeThenHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate what getenv returned. From here the two
  // pointers serve only to tell whether a variable was set.
  std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(FilePrefs::DefaultPath(), fs::path("/data/xdg/TidyIsles/prefs.json"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME counts as unset, so the path falls back to the one under HOME.
  EXPECT_EQ(FilePrefs::DefaultPath(), fs::path("/home/player/.local/share/TidyIsles/prefs.json"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FilePrefs::DefaultPath(), fs::path("/home/player/.local/share/TidyIsles/prefs.json"));
  // A variable that was unset is unset again, not left as an empty string.
  savedXdg ? ::setenv("XDG_DATA_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

// Every key holds the same generation number, so a file mixing two writes shows.
PrefsValues Generation(int n) {
  PrefsValues values;
  for (int k = 0; k < 300; ++k) values["Key_" + std::to_string(k)] = n;
  return values;
}

// Runs in a forked child and must not return, or the child would carry on with the test's own
// code. It ends when the parent kills it.
[[noreturn]] void WriteGenerationsForever(const fs::path& file, int ready) {
  Log log;
  FilePrefs prefs(file, log);
  for (int n = 1;; ++n) {
    // All 300 keys are set before the one flush, so no correct write holds two different numbers.
    for (auto& [key, value] : Generation(n)) prefs.SetInt(key, value);
    prefs.Flush();
    // One byte after the first flush tells the parent that a complete file exists.
    if (n == 1) {
      char byte = 1;
      (void)!::write(ready, &byte, 1);
    }
  }
}

// Writer processes, killed when the test is done with them (or gives up early).
struct Writers {
  std::vector<pid_t> pids;
  // Also runs when a failed ASSERT leaves the test early, so no writer lives on and keeps saving.
  ~Writers() { KillAll(); }
  // Returns once the new writer has saved at least once.
  bool Start(const fs::path& file) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      WriteGenerationsForever(file, fds[1]);
    }
    ::close(fds[1]);
    // Noted before waiting for the byte, so a writer that never reports is still killed.
    if (child > 0) pids.push_back(child);
    char byte;
    // The parent has closed its write end, so if the child dies early the read returns 0 instead
    // of blocking forever.
    bool ready = child > 0 && ::read(fds[0], &byte, 1) == 1;
    ::close(fds[0]);
    return ready;
  }
  bool KillAll() {
    bool allKilled = true;
    for (pid_t pid : pids) {
      ::kill(pid, SIGKILL);
      int status = 0;
      // False for a writer that ended by itself. allKilled comes last so that waitpid runs for
      // each pid, even after an earlier one failed.
      allKilled = ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && allKilled;
    }
    // Makes the destructor's later call do nothing, so it can't signal a pid the system has since
    // reused.
    pids.clear();
    return allKilled;
  }
};

TEST_F(FilePrefsTest, KillingWritersAtAnyMomentLeavesAnOldOrNewCompleteFile) {
  // A fixed seed repeats the same waits, each up to 20 ms, though scheduling still varies where in
  // a save the kill lands.
  std::mt19937 rng(20251223);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writers writers;
    int count = 1 + round % 2;  // two at once must not spoil each other's writes either
    for (int i = 0; i < count; ++i) ASSERT_TRUE(writers.Start(file));
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
    // The writers are dead and reaped before the file is read, so it can't change during the
    // checks.
    ASSERT_TRUE(writers.KillAll());

    PrefsValues onDisk = OnDisk();
    ASSERT_EQ(onDisk.size(), 300u);
    // With two writers either may have saved last, so the number is taken from the file and the
    // other keys are compared with it.
    int n = onDisk.begin()->second;
    EXPECT_GE(n, 1);
    EXPECT_EQ(onDisk, Generation(n)) << "every key from one write";
    Log reloadLog;
    // Has to come before the folder check: a killed writer may leave its temporary file, and it is
    // this start that removes it.
    FilePrefs reloaded(file, reloadLog);  // the next run starts where the killed one left off
    EXPECT_EQ(reloaded.GetInt("Key_0"), n);
    EXPECT_EQ(reloadLog.Count(LogLevel::Warning), 0);
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      EXPECT_EQ(entry.path().filename(), "prefs.json") << "a temporary file outlives the next start";
  }
}

}  // namespace
