// The headless runner end to end: the sample scene, determinism, exit statuses and
// messages, the scene list, and the engine that game set-up makes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "apps/tidyisles/CommandLine.h"
#include "apps/tidyisles/DesktopProgram.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/core/PlatformInfo.h"
#include "engine/platform/headless/SampleEvents.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

// This must stay above the constants that follow: they are built from it at program start, in the
// order they are written.
const fs::path kSource = TIDY_SOURCE_DIR;
const fs::path kAssets = kSource / "assets";
const std::string kSample = (kAssets / "samples/sample.json").string();
const std::string kSampleInput = (kAssets / "samples/sample-input.json").string();

// What one run leaves behind: the exit status and the two streams, kept apart because several
// tests check which of them a line went to.
struct Result {
  int status;
  std::string out, err;
};

// Runs the command line inside the test process with its streams caught in strings. Nothing is
// printed, and each call starts with empty ones.
Result RunTidy(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = tidy::RunCommandLine(args, kSource, out, err);
  return {status, out.str(), err.str()};
}

// Three seconds are 180 frames, enough for the last entry of the sample input on frame 90 and the
// clock's last tick on frame 121.
std::vector<std::string> SampleRun(const std::string& seed) {
  return {"--headless", "--scene", kSample, "--input", kSampleInput, "--seconds", "3", "--seed", seed, "--trace"};
}

// A folder of its own per test, removed afterwards.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep parallel runs and different tests out of
    // each other's folder.
    dir_ = fs::temp_directory_path() / ("tidy-runner-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Runs after a failed ASSERT too. remove_all doesn't follow links, so the link to a device made
  // by one test is deleted and not its target.
  void TearDown() override { fs::remove_all(dir_); }
  // Replaces a file of that name, which lets loops reuse one name. It makes no folders: a name
  // such as "scenes/first.json" needs the folder to be there already. The path comes back as a
  // string, ready for an argument list.
  std::string Write(const std::string& name, const std::string& text) {
    // The stream closes with the statement, so the run that follows reads the whole text.
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(RunnerTest, SampleSceneRunsAndPrintsItsTrace) {
  Result r = RunTidy(SampleRun("1"));
  ASSERT_EQ(r.status, tidy::kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  // Times are frame / 60 with three digits, so frame 31 shows 0.517. The clock ticks every 0.5 s,
  // 30 frames apart: its first tick is on frame 31 and its fourth on 31 + 3 * 30 = 121. The line
  // end in each text makes sure that nothing follows on that line.
  for (const char* line :
       {"[f=1 t=0.017] log info: Clock ticks 4 times\n", "[f=30 t=0.500] event SamplePointerDown(540, 1500)\n",
        "[f=31 t=0.517] event SampleTick(Clock, 1)\n", "[f=60 t=1.000] event SamplePointerUp(640, 1500)\n",
        "[f=90 t=1.500] event SampleButtonPressed(BuyButton)\n", "[f=121 t=2.017] event SampleTick(Clock, 4)\n",
        "[f=121 t=2.017] event SampleDone(Clock)\n"})
    EXPECT_TRUE(Contains(r.out, line)) << line << "\nin:\n" << r.out;
  // The text stops at the bracket because the place behind it is drawn from the seed.
  EXPECT_TRUE(Contains(r.out, "event SampleSpawned(Litter 5, (")) << "copies of the prefab from the assets folder";
  EXPECT_TRUE(Contains(r.out, "event SampleRemoved(Litter 5)"));
}

TEST_F(RunnerTest, WithoutTraceLogLinesGoToStderr) {
  // One frame is enough, as the clock writes its log line on frame 1.
  Result r = RunTidy({"--headless", "--scene", kSample, "--frames", "1"});
  EXPECT_EQ(r.status, tidy::kExitOk);
  EXPECT_EQ(r.out, "");
  // Without --trace the line has no frame and time in front, just its level.
  EXPECT_EQ(r.err, "info: Clock ticks 4 times\n");
}

// Two separate processes (different memory layouts) and an in-process run agree line
// for line; another seed moves the scattered copies.
TEST_F(RunnerTest, SameSeedSceneAndInputGiveTheSameTrace) {
  // Starts the built program through the shell and returns what it wrote to standard output. The
  // quotes keep an argument with blanks in one piece.
  auto program = [&](const std::string& seed) {
    std::string command = std::string(TIDY_PROGRAM);
    for (const std::string& a : SampleRun(seed)) command += " '" + a + "'";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::array<char, 4096> buf;
    // Reads until the program closes its output. Stopping earlier could leave it writing to a
    // closed pipe, and then the status checked below would not be 0.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
    EXPECT_EQ(pclose(pipe), 0);
    return out;
  };
  const std::string first = program("7");
  // Makes sure there is a real trace to compare; two empty outputs would agree as well.
  ASSERT_TRUE(Contains(first, "event SampleTick(Clock, 4)")) << first;
  EXPECT_EQ(program("7"), first);
  EXPECT_EQ(RunTidy(SampleRun("7")).out, first);
  // Without this, a seed that was ignored would pass the comparisons above.
  EXPECT_NE(RunTidy(SampleRun("8")).out, first);
}

TEST_F(RunnerTest, BrokenSceneFilesExitWithStatus2AndTheMessage) {
  struct Case {
    std::string text;
    std::vector<std::string> parts;
  };
  // Every part listed must appear in the error text, most often the object and the field at fault.
  // "intervall" is spelled wrong because an unknown field is what that case is about. 1e39 is a
  // valid double but beyond the largest float, about 3.4e38. The last text opens 100000 lists
  // inside one another, which must end in a message and not in a used-up stack.
  const Case cases[] = {
      {R"({"objects": [{"name": "Clock", "components": [{"type": "SampleTicker", "intervall": 1}]}]})",
       {"Clock", "intervall"}},
      {R"({"objects": [{"name": "Box", "components": [{"type": "NoSuchThing"}]}]})", {"Box", "NoSuchThing"}},
      {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", {"line 2"}},
      {R"({"objects": [{"name": "S", "components": [{"type": "SampleScatter", "template": {"prefab": "samples/Nope.json"}}]}]})",
       {"samples/Nope.json"}},
      // Level data the game's own components refuse, with the game's registry.
      {R"({"objects": [{"name": "Field", "components": [{"type": "Spawner", "amount": 0}]}]})",
       {"object \"Field\", field \"Spawner.amount\": must be from 1"}},
      {R"({"objects": [{"name": "Field", "components": [{"type": "Spawner", "spaceFixed": -1}]}]})",
       {"object \"Field\", field \"Spawner.spaceFixed\""}},
      {R"({"objects": [{"name": "Rock", "components": [{"type": "MeshRenderer", "mesh": {"shape": "blob"}}]}]})",
       {"object \"Rock\", field \"MeshRenderer.mesh.shape\": unknown shape \"blob\""}},
      {R"({"objects": [{"name": "Rock", "components": [{"type": "MeshRenderer", "mesh": {"segments": 1e9}}]}]})",
       {"object \"Rock\", field \"MeshRenderer.mesh.segments\""}},
      {R"({"objects": [{"name": "Clock", "components": [{"type": "SampleTicker", "interval": 1e300}]}]})",
       {"object \"Clock\", field \"SampleTicker.interval\": number out of range"}},
      {R"({"objects": [{"name": "Clock", "components": [{"type": "SampleTicker", "ticks": 1e300}]}]})",
       {"object \"Clock\", field \"SampleTicker.ticks\""}},
      {R"({"objects": [{"name": "A", "transform": {"scale": 1e39}}]})", {"object \"A\", field \"transform.scale\""}},
      {"{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}", {"nested deeper than"}},
  };
  for (const Case& c : cases) {
    // Cut short because the nested case is over 200000 characters long.
    SCOPED_TRACE(c.text.substr(0, 100));
    // The same name for each case, so the check for "broken.json" below holds for them all.
    const std::string file = Write("broken.json", c.text);
    Result r = RunTidy({"--headless", "--scene", file, "--trace"});
    EXPECT_EQ(r.status, tidy::kExitSceneError);
    EXPECT_TRUE(Contains(r.err, "broken.json")) << r.err;
    for (const std::string& part : c.parts) EXPECT_TRUE(Contains(r.err, part)) << part << " in " << r.err;
  }
  // A file that isn't there ends with the same status as one that can't be used.
  Result missing = RunTidy({"--headless", "--scene", (dir_ / "absent.json").string()});
  EXPECT_EQ(missing.status, tidy::kExitSceneError);
  EXPECT_TRUE(Contains(missing.err, "absent.json")) << missing.err;
}

TEST_F(RunnerTest, LevelsComeFromTheSceneList) {
  // Scenes count from 0, so --level 1 is "One". The paths are relative to the assets folder, not
  // to the list, which lies in the test's own folder.
  const std::string list = Write("list.json", R"({"scenes": [{"name": "Start", "path": "samples/sample.json"},
                                                            {"name": "One", "path": "samples/sample.json"}]})");
  // 31 frames reach just as far as the clock's first tick.
  Result r = RunTidy(
      {"--headless", "--assets", kAssets.string(), "--scene-list", list, "--level", "1", "--frames", "31", "--trace"});
  EXPECT_EQ(r.status, tidy::kExitOk) << r.err;
  EXPECT_TRUE(Contains(r.out, "[f=31 t=0.517] event SampleTick(Clock, 1)")) << r.out;

  Result tooFar = RunTidy({"--headless", "--scene-list", list, "--level", "2"});
  EXPECT_EQ(tooFar.status, tidy::kExitUsage);
  EXPECT_TRUE(Contains(tooFar.err, "--level 2 is not in the scene list (it has scenes 0 to 1)")) << tooFar.err;

  // The assets folder is the test's own here. It does hold list.json, but that is not the name
  // looked for when no list is given, so the run stops with the usage status.
  Result noList = RunTidy({"--headless", "--assets", dir_.string(), "--level", "0"});
  EXPECT_EQ(noList.status, tidy::kExitUsage);
  EXPECT_TRUE(Contains(noList.err, "no scene list at")) << noList.err;

  // A list that is found but has no scenes counts as a scene error, unlike a list that is missing.
  Result badList = RunTidy({"--headless", "--scene-list", Write("bad.json", R"({"scenes": []})"), "--level", "0"});
  EXPECT_EQ(badList.status, tidy::kExitSceneError);
  EXPECT_TRUE(Contains(badList.err, "bad.json")) << badList.err;
}

// Headless, screenshot and desktop runs stop with the same status and message for the
// same mistake, found before any window would open.
TEST_F(RunnerTest, EveryModeStopsWithTheSameStatusForTheSameMistake) {
  const std::string list = Write("list.json", R"({"scenes": [{"name": "Start", "path": "samples/sample.json"},
                                                            {"name": "One", "path": "samples/sample.json"}]})");
  // The key "name" is given twice in one entry.
  const std::string badList = Write("bad.json", R"({"scenes": [{"name": "A", "name": "B"}]})");
  const std::string badInput = Write("in.json", R"([{"t": 1, "up": true}])");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
    // Only the last case turns this off: there the interactive run is left out, and the screenshot
    // run is still compared.
    bool windowed = true;  // an interactive desktop run takes the same options
  };
  const Case cases[] = {
      {"a level beyond the list",
       {"--scene-list", list, "--level", "2"},
       tidy::kExitUsage,
       "--level 2 is not in the scene list (it has scenes 0 to 1)"},
      {"an assets folder that is not there",
       {"--assets", (dir_ / "none").string(), "--level", "0"},
       tidy::kExitUsage,
       "is not a folder"},
      {"a bad option", {"--dt", "x"}, tidy::kExitUsage, "Usage: tidyisles"},
      {"a broken scene list", {"--scene-list", badList, "--level", "0"}, tidy::kExitSceneError, "bad.json"},
      {"a bad input file", {"--scene", kSample, "--input", badInput}, tidy::kExitInputError, "in.json: entry 1", false},
  };
  const std::string shot = (dir_ / "shot.png").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> headless = {"--headless"}, screenshot = {"--screenshot", shot}, desktop;
    // Goes through pointers because a braced list of the vectors themselves would hold copies, and
    // the arguments would be added to those.
    for (auto* args : {&headless, &screenshot, &desktop}) args->insert(args->end(), c.args.begin(), c.args.end());
    Result h = RunTidy(headless);
    EXPECT_EQ(h.status, c.status) << h.err;
    EXPECT_TRUE(Contains(h.err, c.message)) << h.err;
    for (const auto& [mode, args] : {std::pair{"screenshot", screenshot}, std::pair{"desktop", desktop}}) {
      // Compares the contents of the lists. That tells the two modes apart because the screenshot
      // list starts with its own option and the desktop one with the case's arguments.
      if (!c.windowed && args == desktop) continue;
      std::ostringstream err;
      EXPECT_EQ(tidy::RunDesktopProgram(args, kSource, err), c.status) << mode << ": " << err.str();
      // The headless text is the yardstick, so the messages must match to the last character, not
      // just contain the expected part.
      EXPECT_EQ(err.str(), h.err) << mode;
    }
    EXPECT_FALSE(fs::exists(shot)) << "no window was opened";
  }
}

// A scene that loads the next one at the end of a frame; a broken one stops the run
// with status 2 after what ran before it was traced.
TEST_F(RunnerTest, ScenesLoadedDuringTheRun) {
  // Write doesn't create folders, so this comes first.
  fs::create_directories(dir_ / "scenes");
  // The clock ticks once after 0.1 s and then asks for the scene named "Next". Thirty frames are
  // 0.5 s, which leaves room for the single tick of the second scene too.
  Write("scenes/first.json", R"({"objects": [{"name": "Clock", "components": [
      {"type": "SampleTicker", "interval": 0.1, "ticks": 1, "nextScene": "Next"}]}]})");
  Write("scenes/second.json", R"({"objects": [{"name": "Bell", "components": [
      {"type": "SampleTicker", "interval": 0.1, "ticks": 1}]}]})");
  Write("scenes/broken.json",
        R"({"objects": [{"name": "Bell", "components": [{"type": "SampleTicker", "ticks": "one"}]}]})");
  // Writes a list whose second scene is the given file and runs from the first. The second file is
  // opened only when the clock is done, so a broken one shows up in the middle of the run and not
  // at its start.
  auto run = [&](const std::string& next) {
    Write("list.json", R"({"scenes": [{"name": "First", "path": "scenes/first.json"},
                                      {"name": "Next", "path": "scenes/)" +
                           next + R"("}]})");
    return RunTidy({"--headless", "--assets", dir_.string(), "--scene-list", (dir_ / "list.json").string(), "--frames",
                    "30", "--trace"});
  };
  Result good = run("second.json");
  EXPECT_EQ(good.status, tidy::kExitOk) << good.err;
  // The first scene is announced at frame 0, before a frame has run.
  EXPECT_TRUE(Contains(good.out, "[f=0 t=0.000] scene First (0)\n")) << good.out;
  const size_t loaded = good.out.find("scene Next (1)\n");
  EXPECT_NE(loaded, std::string::npos) << good.out;
  const size_t done = good.out.find("event SampleDone(Clock)"), bell = good.out.find("event SampleTick(Bell, 1)");
  // These checks belong before the comparisons: npos is the largest size_t, so a missing text
  // would count as coming after everything else.
  EXPECT_NE(done, std::string::npos) << good.out;
  EXPECT_NE(bell, std::string::npos) << good.out;
  EXPECT_LT(done, bell);
  EXPECT_LT(done, loaded);
  EXPECT_LT(loaded, bell) << "the scene line comes before anything of that scene";

  Result broken = run("broken.json");
  EXPECT_EQ(broken.status, tidy::kExitSceneError);
  EXPECT_TRUE(Contains(broken.err, "broken.json")) << broken.err;
  EXPECT_TRUE(Contains(broken.err, "SampleTicker.ticks")) << broken.err;
  // What the first scene did is still in the output, although the run ended with an error.
  EXPECT_TRUE(Contains(broken.out, "event SampleDone(Clock)")) << broken.out;
}

TEST_F(RunnerTest, BadInputFilesExitWithStatus65NamingFileAndEntry) {
  // Two kinds of numbers that are too big: 1e999 doesn't fit a double, so the JSON reader refuses
  // it and gives line and column. 1e300 does fit, and is refused later, with the entry's number,
  // because no frame lies that far ahead. 1e39 fits a double but not a float position.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128 levels"},
      {R"([{"t": 1e999, "down": [1, 2]}])", "line 1, column "},
      {R"([{"t": 1e300, "down": [1, 2]}])", "entry 1: \"t\" is too far in the future"},
      {R"([{"t": 1, "down": [1e39, 2]}])", "entry 1: \"down\" is off any screen"},
      {R"([{"t": 1, "t": 2, "down": [1, 2]}])", "the key \"t\" is given twice"},
  };
  for (const auto& [text, part] : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    Result r = RunTidy({"--headless", "--scene", kSample, "--input", Write("in.json", text), "--frames", "5"});
    EXPECT_EQ(r.status, tidy::kExitInputError);
    EXPECT_TRUE(Contains(r.err, "in.json: ")) << r.err;
    EXPECT_TRUE(Contains(r.err, part)) << part << " in " << r.err;
  }
}

// At 60 frames a second, 1e18 s would be 6e19 frames, more than a 64-bit count can hold. The limit
// of 1000000000 frames is met at about 16.7 million seconds.
TEST_F(RunnerTest, TooLongARunIsACommandLineError) {
  for (const char* seconds : {"1e18", "1e300"}) {
    Result r = RunTidy({"--headless", "--scene", kSample, "--seconds", seconds});
    EXPECT_EQ(r.status, tidy::kExitUsage) << seconds;
    EXPECT_TRUE(Contains(r.err, "--seconds is more than 1000000000 frames")) << r.err;
  }
}

// --dump prints the object's state at the end of the frame, in the trace's format.
TEST_F(RunnerTest, DumpPrintsAnObjectsPlaceAndFieldsAtTheEndOfAFrame) {
  // The requests are out of order on purpose, in both spellings. The output is sorted by frame: 0,
  // 2, 30, 31, which is the order of the indexes below. Without --trace, standard output has
  // nothing but the dumps.
  Result r = RunTidy({"--headless", "--scene", kSample, "--frames", "40", "--dump", "Clock@0", "--dump=Scatter@31",
                      "--dump", "Nobody@2", "--dump", "Clock@30"});
  ASSERT_EQ(r.status, tidy::kExitOk) << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  // An object that doesn't exist gets a line of its own and doesn't change the exit status.
  EXPECT_EQ(lines[1], "[f=2 t=0.033] dump Nobody: no such object");
  const std::string head = "[f=31 t=0.517] dump Scatter ";
  ASSERT_TRUE(lines[3].starts_with(head)) << lines[3];
  // What follows the frame, time and name must be one complete JSON value; parse throws on
  // anything else.
  const eng::Json scatter = eng::Json::parse(lines[3].substr(head.size()));
  EXPECT_EQ(scatter["transform"]["position"], eng::Json::array({0, 0, 5}));
  EXPECT_EQ(scatter["components"][0]["type"], "SampleScatter");
  EXPECT_EQ(scatter["components"][0]["fields"]["count"], 5);
  ASSERT_TRUE(lines[0].starts_with("[f=0 t=0.000] dump Clock {")) << lines[0];
  ASSERT_TRUE(lines[2].starts_with("[f=30 t=0.500] dump Clock {")) << lines[2];
  const eng::Json clock = eng::Json::parse(lines[2].substr(lines[2].find('{')));
  EXPECT_EQ(clock["components"][0]["fields"]["ticks"], 4);
  // 0.5 has an exact binary form, so comparing for equality is fine here.
  EXPECT_EQ(clock["components"][0]["fields"]["interval"], 0.5);

  // The frame is required; a name alone is a usage error.
  Result bad = RunTidy({"--headless", "--scene", kSample, "--dump", "Clock"});
  EXPECT_EQ(bad.status, tidy::kExitUsage);
  EXPECT_TRUE(Contains(bad.err, "--dump wants OBJECT_PATH@FRAME")) << bad.err;
}

TEST_F(RunnerTest, BadInputAndAssetsOptionsAreRefusedBeforeRunning) {
  Result input =
      RunTidy({"--headless", "--scene", kSample, "--input", Write("in.json", R"([{"t": 1, "up": true}])"), "--trace"});
  EXPECT_EQ(input.status, tidy::kExitInputError);
  EXPECT_TRUE(Contains(input.err, "in.json: entry 1: \"up\" at frame 60 while the pointer is up")) << input.err;
  // With --trace even the scene line of frame 0 would show, so empty output means the script was
  // checked before the scene was announced.
  EXPECT_EQ(input.out, "") << "nothing ran";

  Result assets = RunTidy({"--headless", "--scene", kSample, "--assets", (dir_ / "none").string()});
  EXPECT_EQ(assets.status, tidy::kExitUsage);
  EXPECT_TRUE(Contains(assets.err, "is not a folder")) << assets.err;

  // Input that outlasts the run is only a warning: the sample's last entry is on frame 90, the run
  // stops after 10, and the status stays good.
  Result late = RunTidy({"--headless", "--scene", kSample, "--frames", "10", "--input", kSampleInput});
  EXPECT_EQ(late.status, tidy::kExitOk);
  EXPECT_TRUE(Contains(late.err, "goes on to frame 90, after the run's last frame 10")) << late.err;
}

TEST_F(RunnerTest, PrefsFileWarningsAreTracedAtFrameZero) {
  const std::string prefs = Write("prefs.json", "not json");
  // Zero frames still open the preferences and load the scene, so the warning has a frame to be
  // traced at. Preferences that can't be read don't stop a run.
  Result r = RunTidy({"--headless", "--scene", kSample, "--frames", "0", "--prefs", prefs, "--trace"});
  EXPECT_EQ(r.status, tidy::kExitOk) << r.err;
  // It has to be the very first line, ahead of the scene's own.
  EXPECT_TRUE(r.out.starts_with("[f=0 t=0.000] log warning: Saved preferences " + prefs)) << r.out;
}

// Only a file is ever a store: a run given a folder, a device or a pipe stops before
// the first frame and leaves it as it was. The device is a link in the test's folder.
TEST_F(RunnerTest, PrefsThatAreNoFileAreRefusedAndLeftAlone) {
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("/dev/zero", dir_ / "device");
  // Nobody opens the other end, so a plain open for reading would wait forever and the test would
  // hang.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  for (const char* kind : {"folder", "device", "pipe"}) {
    SCOPED_TRACE(kind);
    const fs::path prefs = dir_ / kind;
    // symlink_status looks at the link itself. For the device this checks that the link is still a
    // link, not that /dev/zero is still there.
    const auto before = fs::symlink_status(prefs).type();
    Result r = RunTidy({"--headless", "--scene", kSample, "--frames", "2", "--prefs", prefs.string(), "--trace"});
    EXPECT_EQ(r.status, tidy::kExitUsage);
    EXPECT_EQ(r.err, "tidyisles: --prefs " + prefs.string() + " is a " + kind + ", not a file of saved preferences\n");
    EXPECT_EQ(r.out, "") << "nothing ran";
    EXPECT_EQ(fs::symlink_status(prefs).type(), before);
    // No copy may be set aside under this name either. The path is copied first because += changes
    // its left side, and a link that leads nowhere would count as found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(prefs) += ".corrupt")));
  }
}

// A full disk used to end the run with status 0 and a cut-off WAV file.
TEST_F(RunnerTest, SoundThatCantBeWrittenIsAFailure) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  // /dev/full can be opened, but each write to it fails as on a full disk, so the fault shows up
  // in writing and has its own status. The pipe and the folder are wrong choices on the command
  // line and get the usage status.
  const std::pair<std::string, std::pair<int, std::string>> cases[] = {
      {"/dev/full", {tidy::kExitCantWrite, "can't write the sound file /dev/full: No space left on device"}},
      {(dir_ / "pipe").string(), {tidy::kExitUsage, "it is a pipe"}},
      {dir_.string(), {tidy::kExitUsage, "Is a directory"}},
  };
  for (const auto& [wav, expected] : cases) {
    SCOPED_TRACE(wav);
    Result r = RunTidy({"--headless", "--scene", kSample, "--seconds", "1", "--audio-out", wav});
    EXPECT_EQ(r.status, expected.first);
    EXPECT_TRUE(Contains(r.err, "tidyisles: --audio-out: ")) << r.err;
    EXPECT_TRUE(Contains(r.err, expected.second)) << r.err;
  }
}

TEST_F(RunnerTest, GameSetupMakesAReadyEngine) {
  tidy::GameConfig config;
  config.assetsDir = kAssets;
  config.screen.width = 720;
  config.screen.height = 1280;
  config.platform.isPhone = true;
  config.seed = 3;
  auto engine = tidy::MakeGameEngine(config);
  EXPECT_TRUE(eng::RunningOnPhone(*engine));
  EXPECT_EQ(engine->screen().width, 720);
  EXPECT_EQ(engine->screen().height, 1280);
  ASSERT_NE(engine->Get<eng::Prefs>(), nullptr);
  // The config names no store, so set-up provides one that lasts as long as the engine.
  EXPECT_NE(dynamic_cast<eng::MemoryPrefs*>(engine->Get<eng::Prefs>()), nullptr) << "no file: in memory";
  ASSERT_NE(engine->Get<eng::AssetLibrary>(), nullptr);
  EXPECT_EQ(engine->Get<eng::AssetLibrary>()->dir(), kAssets);
  EXPECT_FALSE(eng::RunningOnPhone(eng::Engine())) << "a bare engine is no phone";

  // A scene file from the list takes its index and name; others get -1 and their stem.
  const std::string list = Write("list.json", R"({"scenes": [{"name": "Start", "path": "samples/sample.json"}]})");
  config.sceneList = list;
  engine = tidy::MakeGameEngine(config);
  // The sample scene uses the sample components, so their types must be known before it is loaded.
  eng::RegisterSampleComponents(engine->registry());
  // The list has a path relative to the assets folder and this one is absolute, yet both mean the
  // same file, so the scene gets index 0 and the name "Start".
  tidy::LoadSceneFileNow(*engine, kSample);
  EXPECT_EQ(engine->activeSceneIndex(), 0);
  EXPECT_EQ(engine->activeSceneName(), "Start");
  const std::string copy = Write("copy.json", R"({"objects": [{"name": "Only"}]})");
  tidy::LoadSceneFileNow(*engine, copy);
  EXPECT_EQ(engine->activeSceneIndex(), -1);
  EXPECT_EQ(engine->activeSceneName(), "copy");
  EXPECT_NE(engine->activeScene().Find("Only"), nullptr);
}

TEST_F(RunnerTest, AssetsFolderIsFoundAboveTheProgramOrTheWorkingFolder) {
  fs::create_directories(dir_ / "game/assets/prefabs");
  fs::create_directories(dir_ / "game/build/apps/tidyisles");
  fs::create_directories(dir_ / "elsewhere/deep");
  fs::create_directories(dir_ / "bare/assets");  // no scenes, prefabs or samples: not the game's
  // The search climbs from the program's folder, three levels up to "game", and needs no help from
  // the working folder.
  EXPECT_EQ(tidy::FindAssetsDir(dir_ / "game/build/apps/tidyisles", dir_ / "elsewhere"), dir_ / "game/assets");
  // Nothing is found above the first folder, so the second is tried: one level up from
  // "game/build".
  EXPECT_EQ(tidy::FindAssetsDir(dir_ / "elsewhere/deep", dir_ / "game/build"), dir_ / "game/assets");
  // An empty path is the answer when neither climb finds a folder that looks like the game's.
  EXPECT_EQ(tidy::FindAssetsDir(dir_ / "bare", dir_ / "elsewhere"), fs::path());
}
