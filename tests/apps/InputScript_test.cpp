// The input file player: entries land on the right frames; bad files say what and where.
#include "engine/platform/headless/InputScript.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

using namespace eng;

namespace {
// At this step a time t becomes frame t * 60, so 1 s is frame 60, the number the messages about a
// pointer that is up or down quote further on.
constexpr float kDt = 1.0f / 60.0f;

// One recorded frame. In the pointer, down and up mark a change on that frame, while held tells
// how it stands once the frame's entries are applied.
struct Seen {
  int64_t frame;
  PointerState pointer;
  std::vector<std::string> pressed;
};

// Plays the script for the given frames and keeps the frames where anything happened
// or the pointer was held.
std::vector<Seen> Play(const std::string& text, int64_t frames) {
  // Parse throws on a bad script and nothing here catches it, so Play is for good scripts; the bad
  // ones go to Parse directly.
  InputPlayer player(InputScript::Parse(text, "in.json", kDt));
  std::vector<Seen> seen;
  // Frames count from 1, as "frame" does in a script, and are asked for in rising order, since the
  // player hands out the steps due since the last call.
  for (int64_t f = 1; f <= frames; ++f) {
    InputFrame in = player.Frame(f);
    // Frames without an event drop out, so the tests can index the result. After a release the
    // pointer still has a position, but that alone doesn't keep a frame.
    if (in.pointer.down || in.pointer.up || in.pointer.held || !in.pressedButtons.empty())
      seen.push_back({f, in.pointer, in.pressedButtons});
  }
  return seen;
}
}  // namespace

TEST(InputScript, DownMoveUpLandOnTheirFrames) {
  // t = 0.5 s is frame 30 exactly; 0.51 s falls between frames and takes the next one.
  auto seen = Play(R"([{"t": 0.5, "down": [540, 1500]},
                       {"t": 0.51, "move": [640, 1500]},
                       {"frame": 33, "up": [700, 1400]}])",
                   40);
  // Frames 30 to 33: the down, the move, one held frame without an entry, and the up. Frames 34 to
  // 40 leave nothing.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].frame, 30);
  EXPECT_TRUE(seen[0].pointer.down && seen[0].pointer.held && !seen[0].pointer.up);
  EXPECT_EQ(seen[0].pointer.position, Vec2(540, 1500));
  // 0.51 * 60 = 30.6, which is rounded up to 31.
  EXPECT_EQ(seen[1].frame, 31);
  EXPECT_FALSE(seen[1].pointer.down) << "went-down lasts one frame";
  EXPECT_EQ(seen[1].pointer.position, Vec2(640, 1500));
  EXPECT_EQ(seen[2].frame, 32);
  EXPECT_TRUE(seen[2].pointer.held);
  EXPECT_EQ(seen[2].pointer.position, Vec2(640, 1500)) << "the position carries on";
  EXPECT_EQ(seen[3].frame, 33);
  // On the frame of the release held is already false, and the position is the one given with the
  // up.
  EXPECT_TRUE(seen[3].pointer.up && !seen[3].pointer.held);
  EXPECT_EQ(seen[3].pointer.position, Vec2(700, 1400));
}

TEST(InputScript, OrderPressesAndTaps) {
  // Out of file order across frames; a down and an up in one frame make a tap; presses
  // of one frame keep their order; t = 0 is the first frame.
  auto seen = Play(R"([{"frame": 5, "press": "SellButton"},
                       {"t": 0, "press": "BuyButton"},
                       {"frame": 5, "press": "BuyButton"},
                       {"frame": 3, "down": [10, 20]},
                       {"frame": 3, "up": true}])",
                   10);
  // Five entries land on three frames: one on frame 1, two on frame 3, two on frame 5.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].frame, 1);
  EXPECT_EQ(seen[0].pressed, (std::vector<std::string>{"BuyButton"}));
  EXPECT_EQ(seen[1].frame, 3);
  EXPECT_TRUE(seen[1].pointer.down && seen[1].pointer.up && !seen[1].pointer.held);
  // The up was given as true, without a place, so the release stays where the down was.
  EXPECT_EQ(seen[1].pointer.position, Vec2(10, 20));
  EXPECT_EQ(seen[2].frame, 5);
  EXPECT_EQ(seen[2].pressed, (std::vector<std::string>{"SellButton", "BuyButton"}));
}

TEST(InputScript, EmptyListAndSkippedFrames) {
  EXPECT_TRUE(Play("[]", 5).empty());
  InputPlayer player(InputScript::Parse(R"([{"frame": 2, "down": [1, 1]}, {"frame": 3, "up": true}])", "in.json", kDt));
  InputFrame late = player.Frame(10);  // a caller that skips frames still gets every step
  // The steps of frames 2 and 3 are merged into one InputFrame, so both flags are set at once.
  EXPECT_TRUE(late.pointer.down && late.pointer.up);
}

TEST(InputScript, BadFilesSayWhatAndWhere) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The entry number counts from 1 in file order, not in playing order. In the last case the
  // second entry plays first, on frame 30, so the clash at frame 60 is put down to entry 1.
  const Case cases[] = {
      {"[{\"t\": 0.5,\n \"down\": [1, 2]", "in.json: line 2"},
      {R"({"t": 1, "up": true})", "in.json: expected a list of entries"},
      {R"([5])", "in.json: entry 1: expected an object"},
      {R"([{"t": 1, "frame": 2, "down": [1, 2]}])", "entry 1: give either \"t\" (seconds) or \"frame\""},
      {R"([{"down": [1, 2]}])", "entry 1: give either"},
      {R"([{"t": -1, "down": [1, 2]}])", "entry 1: \"t\" must be a number of seconds from 0"},
      {R"([{"t": "soon", "down": [1, 2]}])", "\"t\" must be a number"},
      {R"([{"frame": 0, "down": [1, 2]}])", "\"frame\" must be a whole number from 1"},
      {R"([{"frame": 1.5, "down": [1, 2]}])", "\"frame\" must be a whole number"},
      {R"([{"t": 1}])", "entry 1: give exactly one of down, move, up, press or pause"},
      {R"([{"t": 1, "pause": 1}])", "\"pause\" must be true (to the background) or false (back), got 1"},
      {R"([{"t": 1, "down": [1, 2], "press": "A"}])", "give exactly one of"},
      {R"([{"t": 1, "dwn": [1, 2]}])", "entry 1: unknown key \"dwn\""},
      {R"([{"t": 1, "down": [1]}])", "\"down\" must be a screen position [x, y], got [1]"},
      {R"([{"t": 1, "down": true}])", "\"down\" must be a screen position"},
      {R"([{"t": 1, "down": [1, 2]}, {"t": 2, "up": false}])",
       "entry 2: \"up\" must be a screen position [x, y] or true"},
      {R"([{"t": 1, "press": ""}])", "\"press\" must name a button object"},
      {R"([{"t": 1, "move": [1, 2]}])", "entry 1: \"move\" at frame 60 while the pointer is up"},
      {R"([{"t": 1, "up": true}])", "\"up\" at frame 60 while the pointer is up"},
      {R"([{"t": 1, "down": [1, 2]}, {"t": 0.5, "down": [1, 2]}, {"t": 2, "up": true}])",
       "entry 1: \"down\" at frame 60 while the pointer is already down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      InputScript::Parse(c.text, "in.json", kDt);
      // Not fatal, so the cases after an accepted one still run.
      ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(InputScript, LoadReadsFilesAndNamesMissingOnes) {
  // The process id keeps test processes that run side by side from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("input-script-" + std::to_string(getpid()) + ".json");
  // The unnamed stream closes at the end of the statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(path) << R"([{"frame": 4, "press": "Go"}])";
  EXPECT_EQ(InputScript::Load(path, kDt).lastFrame(), 4);
  // The same path now serves as the missing file.
  std::filesystem::remove(path);
  try {
    InputScript::Load(path, kDt);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const InputScriptError& e) {
    EXPECT_NE(std::string(e.what()).find(path.string() + ": can't read the input file: No such file"),
              std::string::npos)
        << e.what();
  }
}

// A folder, a device or a pipe that never ends: each refused with its reason, and the
// endless ones cut off at the file limit while reading, not read to the end.
TEST(InputScript, LoadRefusesFoldersAndCutsOffEndlessStreams) {
  const auto dir = std::filesystem::temp_directory_path() / ("input-streams-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto fifo = dir / "endless";
  // This check has to come before the thread starts: ASSERT returns from the test, and destroying
  // a thread that was not joined ends the whole program.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::signal(SIGPIPE, SIG_IGN);  // the writer learns of the reader leaving from write()
  std::thread writer([&] {
    // Opening a pipe for writing blocks until someone opens it for reading, which Load does in the
    // last case. Without that, the join below would wait forever.
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    // Blanks are legal between JSON values, so the content itself gives no cause for a different
    // error.
    const std::string block(65536, ' ');
    // Once Load closes its end, write returns -1 and the loop stops.
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {dir, "not a file"},
      {"/dev/zero", "more than the limit of 33554432 bytes"},
      {fifo, "more than the limit of 33554432 bytes"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path.string());
    try {
      InputScript::Load(path, kDt);
      ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
      // The whole message is compared, so nothing may follow the reason.
      EXPECT_EQ(std::string(e.what()), path.string() + ": can't read the input file: " + reason);
    }
  }
  // The thread uses fifo by reference and has it open, so it must finish before the folder goes.
  writer.join();
  std::filesystem::remove_all(dir);
}
