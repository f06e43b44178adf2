// The game's sound end to end: which sounds a level-1 run plays, what the settings and
// a pause silence, and the mixed file a player would hear, measured with sox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/CommandLine.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/audio/Audio.h"
#include "engine/platform/headless/AudioRecorder.h"
#include "game/core/EventManager.h"
#include "game/progression/CreateManager.h"
#include "game/progression/CreateZone.h"
#include "game/services/GameSoundBank.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TIDY_SOURCE_DIR;

// Amplitudes are fractions of full scale, from -1 to 1, so a clipped file peaks at or next to one
// of those ends.
struct SoxStat {
  double maximum = 0, minimum = 0, rms = 0;
};

// Debian's sox reads the file as any player would.
SoxStat MeasureWithSox(const fs::path& wav) {
  // sox prints its statistics on stderr, so without 2>&1 the pipe would stay empty. The -n stands
  // in for an output file, as only the figures are wanted.
  const std::string command = "sox '" + wav.string() + "' -n stat 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("can't run sox");
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  // The pipe has been read to its end by now, and sox's own message is in the text, so a failed
  // run can be reported with its reason.
  const int status = ::pclose(pipe);
  if (status != 0) throw std::runtime_error("sox failed (tools/install-deps.sh installs it): " + text);
  // The label goes into the pattern unescaped, so a caller may pass regex syntax, as the RMS label
  // does to match whatever padding sox puts between its words. A missing figure throws rather than
  // passing as zero.
  auto number = [&](const std::string& label) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(label + R"(:\s+(-?[0-9.]+))")))
      throw std::runtime_error("sox said no " + label + ": " + text);
    return std::stod(m[1]);
  };
  return {number("Maximum amplitude"), number("Minimum amplitude"), number("RMS\\s+amplitude")};
}

// Empty text gives no lines at all, and a closing newline adds no empty last line, so the back of
// a trace is its last real entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side from writing over each
    // other's files.
    dir_ = fs::temp_directory_path() / ("tidy-sound-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& name, const std::string& text) {
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is handed out. Writing the same name again replaces the old text.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  // A minute of level 1 played by the bot, traced.
  std::vector<std::string> PlayLevel1(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--level", "1", "--autoplay", "--seconds", "60", "--trace"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    // An ASSERT can't be used in a function that returns a value, so a failed run is recorded here
    // and the caller still gets whatever was traced.
    EXPECT_EQ(tidy::RunCommandLine(args, kSource, out, err), 0) << err.str();
    return Lines(out.str());
  }
  fs::path dir_;
};

// Counts lines, not occurrences: a line that holds the part twice counts once.
int Count(const std::vector<std::string>& lines, const std::string& part) {
  return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return Has(l, part); }));
}

TEST_F(SoundTest, ALevelOneRunPlaysWhatThePlayerDoesAndItsFileNeitherClipsNorIsSilent) {
  const fs::path wav = dir_ / "level1.wav";
  const auto trace = PlayLevel1({"--audio-out", wav.string()});
  // The bracket closes the prefix that the command line's trace puts before each message, so the
  // match starts at the message itself.
  EXPECT_EQ(Count(trace, "] music MusicMeadow"), 1);
  for (const char* sound :
       {"sound Suction(", "sound Pop(", "sound Full(", "sound Unload(", "sound Coin(", "sound Upgrade(", "sound Tap("})
    EXPECT_GT(Count(trace, sound), 0) << sound;
  EXPECT_EQ(Count(trace, "sound Refused("), 0) << "the bot buys only what it can pay for";
  // Pieces pop a few at a time, however many the vacuum takes in a frame.
  std::map<std::string, int> popsPerFrame;
  // The key is the line up to its first space, which is the frame part of the prefix. Frames
  // without a pop never enter the map.
  for (const std::string& l : trace)
    if (Has(l, "sound Pop(")) ++popsPerFrame[l.substr(0, l.find(' '))];
  for (const auto& [frame, pops] : popsPerFrame) EXPECT_LE(pops, 3) << frame;

  const SoxStat stat = MeasureWithSox(wav);
  // The bounds stop short of full scale because samples cut off at 1 would still read as 1; a peak
  // under 0.95 shows there was headroom left.
  EXPECT_LT(stat.maximum, 0.95);
  EXPECT_GT(stat.minimum, -0.95);
  EXPECT_GT(stat.rms, 0.01) << "not silent";
}

// Every island has music of its own, and each island's first seconds, music and all,
// are heard without clipping.
TEST_F(SoundTest, EachIslandPlaysItsOwnMusicNeitherSilentNorClipping) {
  std::set<std::string> tunes;
  const int levels = 10;
  for (int level = 1; level <= levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const fs::path wav = dir_ / ("level" + std::to_string(level) + ".wav");
    std::ostringstream out, err;
    // An ASSERT, since a failed run may leave no file to measure; TearDown still clears the
    // directory.
    ASSERT_EQ(tidy::RunCommandLine({"--headless", "--level", std::to_string(level), "--seconds", "3", "--trace",
                                    "--audio-out", wav.string()},
                                   kSource, out, err),
              0)
        << err.str();
    std::smatch m;
    // The match results point into the searched string, so it needs a name that outlives them.
    const std::string trace = out.str();
    ASSERT_TRUE(std::regex_search(trace, m, std::regex(R"(\] music (\w+))")));
    tunes.insert(m[1]);
    const SoxStat stat = MeasureWithSox(wav);
    EXPECT_LT(stat.maximum, 0.9);
    EXPECT_GT(stat.minimum, -0.9);
    EXPECT_GT(stat.rms, 0.005) << "not silent";
  }
  EXPECT_EQ(int(tunes.size()), levels) << "islands share a tune";
}

TEST_F(SoundTest, SwitchedOffSoundsAndMusicAreNeverAskedFor) {
  // The flags say what should be heard. A stored 1 means switched off, so SoundEffects at 1
  // expects no effects but still expects music.
  struct Case {
    const char* prefs;
    bool effects, music;
  } cases[] = {
      {R"({"SoundEffects": 1})", false, true},
      {R"({"MusicLoop": 1})", true, false},
      {R"({"SoundEffects": 1, "MusicLoop": 1})", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefs);
    const auto trace = PlayLevel1({"--prefs", Write("prefs.json", c.prefs).string()});
    EXPECT_EQ(Count(trace, "] sound ") > 0, c.effects);
    EXPECT_EQ(Count(trace, "] music ") > 0, c.music);
    // Without this, a run in which nothing happened would pass as a silent one.
    EXPECT_GT(Count(trace, "CurrencyChanged(Vacume, -"), 0) << "the bot still sells";
  }
}

TEST_F(SoundTest, NothingSoundsWhileTheAppIsAwayAndTheLevelGoesOnWhereItStopped) {
  const fs::path input = Write("away.json", R"([{"t": 20, "pause": true}, {"t": 50, "pause": false}])");
  const auto trace = PlayLevel1({"--input", input.string()});
  const auto paused =
      std::find_if(trace.begin(), trace.end(), [](auto& l) { return Has(l, "ApplicationPause(true)"); });
  const auto resumed =
      std::find_if(trace.begin(), trace.end(), [](auto& l) { return Has(l, "ApplicationPause(false)"); });
  ASSERT_NE(paused, trace.end());
  ASSERT_NE(resumed, trace.end());
  // A distance of one means the two entries are neighbours in the trace.
  EXPECT_EQ(resumed - paused, 1) << "nothing happens between the pause and the resume: " << *(paused + 1);
  // The text before the bracket holds both the frame and the game time, so equal prefixes mean
  // neither moved while the app was away.
  EXPECT_EQ(paused->substr(0, paused->find(']')), resumed->substr(0, resumed->find(']')))
      << "the resume comes at the frame and time of the pause";
  // Counting starts at the resume, so sounds from the first 20 seconds can't satisfy it.
  EXPECT_GT(std::count_if(resumed, trace.end(), [](auto& l) { return Has(l, "] sound "); }), 0) << "sound comes back";
  // 30 of the run's 60 seconds away: game time never gets past 30.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(trace.back(), m, std::regex(R"(t=([0-9.]+))")));
  EXPECT_LE(std::stod(m[1]), 30.0 + 1e-3);
  // 20 seconds before the pause and 10 after it make 30, so a last entry under 25 would mean the
  // level hardly went on after the resume.
  EXPECT_GT(std::stod(m[1]), 25.0);
}

// Level 1 built in-process, its sound requests collected.
struct Level1Sounds {
  std::unique_ptr<eng::Engine> engine;
  std::vector<std::string> trace;
  explicit Level1Sounds(std::shared_ptr<eng::AudioSink> sink = nullptr) {
    tidy::GameConfig config;
    config.assetsDir = kSource / "assets";
    config.audioSink = std::move(sink);
    engine = tidy::MakeGameEngine(config);
    // The callback keeps a pointer to this object, so it must stay where it was built for as long
    // as the engine runs.
    engine->trace = [this](const std::string& line) { trace.push_back(line); };
    engine->LoadSceneNow(1);
    Frames(60);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
  }
};

TEST(GameSounds, EachMomentOnTheBusHasItsSound) {
  using Quillfern::Managers::EventManager;
  struct Case {
    const char* what;
    std::function<void()> raise;
    std::string_view sound;
  } cases[] = {
      {"coin picked up", [] { EventManager::OnItemCollected(game::CollectedMode::Coin); }, game::sounds::CoinPickup},
      {"trash picked up", [] { EventManager::OnItemCollected(game::CollectedMode::Trash); }, game::sounds::TrashPickup},
      {"container full", [] { EventManager::OnCountainerFull(true); }, game::sounds::Full},
      {"gate explodes", [] { EventManager::OnShakeCamera(game::CameraShakeMode::Heavy); }, game::sounds::GateExplode},
      {"brick placed", [] { EventManager::OnUseBrick(eng::Vec3(0)); }, game::sounds::BrickPlaced},
      {"brick taken", [] { EventManager::OnGetBrick(); }, game::sounds::BrickPickup},
      {"trash delivered", [] { EventManager::OnUnloadTrash(); }, game::sounds::TrashDelivered},
      {"boat reached", [] { EventManager::OnEnterBoat(nullptr); }, game::sounds::Horn},
      {"level finished", [] { EventManager::OnSuccess(); }, game::sounds::Fanfare},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new level for each case, so that nothing one event changed can add or hold back the next
    // one's sound.
    Level1Sounds level;
    // Drops what the level's first 60 frames played, leaving only what the event causes.
    level.trace.clear();
    // No frame runs between this call and the count, so the sound must be asked for within the
    // event itself.
    c.raise();
    const auto played = std::count_if(level.trace.begin(), level.trace.end(), [&](const std::string& l) {
      // These lines come straight from the engine and have no prefix. The opening parenthesis ends
      // the name, so a longer name with the same beginning doesn't match.
      return l.starts_with("sound " + std::string(c.sound) + "(");
    });
    EXPECT_EQ(played, 1);
  }
}

// Level 4 played by the bot: each landmark chimes once, in the frame it is finished, a
// tone higher than the one before; the area's completion adds no chime of its own.
TEST(GameSounds, EachBuildZoneChimesOnceInTheFrameItIsFinished) {
  tidy::GameConfig config;
  config.assetsDir = kSource / "assets";
  auto engine = tidy::MakeGameEngine(config);
  struct Chime {
    int64_t frame;
    float pitch;
  };
  std::vector<Chime> chimes;
  engine->trace = [&](const std::string& line) {
    std::smatch m;
    // The second number is the pitch. The whole line must match, so other sounds are passed over.
    if (std::regex_match(line, m, std::regex(R"(sound ZoneComplete\(([0-9.]+), ([0-9.]+)\))")))
      chimes.push_back({engine->time().frameCount, std::stof(m[2])});
  };
  tidy::LoadSceneFileNow(*engine, kSource / "assets/scenes/Level4.json");
  engine->Frame(1.0f / 30);  // the area finds its zones as it starts
  auto* area = engine->activeScene().FindObjectOfType<CreateSystem::CreateManager>();
  ASSERT_NE(area, nullptr);
  const size_t zones = area->Zones().size();
  ASSERT_GE(zones, 2u);
  std::vector<int64_t> finished;  // the frame of each zone's completion, in order
  std::vector<bool> building(zones, true);
  tidy::Autoplay bot;
  bot.continueAfterSuccess = false;
  // The limit is 600 seconds of game time until the last zone is done, then it drops to three
  // seconds past that moment. The test for 600 lets this happen once; otherwise the end would move
  // on with each frame and the loop would not stop.
  for (double until = 600; engine->time().time < until;) {
    eng::InputFrame input;
    bot(*engine, input);
    engine->Frame(1.0f / 30, input);
    // Checked right after the frame, so the count stored is the one the trace callback saw for a
    // chime in that frame. The flag lets each zone be recorded only once.
    for (size_t i = 0; i < zones; ++i) {
      if (building[i] && !area->Zones()[i]->CanCreate()) {
        building[i] = false;
        finished.push_back(engine->time().frameCount);
      }
    }
    if (finished.size() == zones && until == 600) until = engine->time().time + 3;  // and a little after
  }
  ASSERT_EQ(finished.size(), zones) << "the bot left landmarks unbuilt";
  // Equal counts rule out an extra chime, also in the three seconds after the last zone, and make
  // the indexing below valid.
  ASSERT_EQ(chimes.size(), zones);
  for (size_t i = 0; i < zones; ++i) {
    EXPECT_EQ(chimes[i].frame, finished[i]) << "zone " << i + 1;
    if (i > 0) {
      EXPECT_GT(chimes[i].pitch, chimes[i - 1].pitch) << "zone " << i + 1;
    }
  }
}

TEST(SoundMix, FiftyPiecesAndFiftyCoinsAtOnceDoNotClip) {
  const fs::path wav = fs::temp_directory_path() / ("tidy-burst-" + std::to_string(getpid()) + ".wav");
  auto recorder = std::make_shared<eng::AudioRecorder>(wav);
  Level1Sounds level(recorder);
  auto& trace = level.trace;
  auto* audio = level.engine->Get<eng::Audio>();
  // No frame passes inside the loop, so all the requests fall on the same moment. The pops rise in
  // pitch from 0.8 to 1.29 and the coins from 1.0 to 1.49.
  for (int i = 0; i < 50; ++i) {
    Quillfern::Managers::EventManager::OnCollectSeeds(1);
    audio->Play(game::sounds::Pop, 1, 0.8f + 0.01f * i);
    audio->Play(game::sounds::Coin, 1, 1.0f + 0.01f * i);
  }
  level.Frames(60);
  // The recording is closed before sox reads it, so that the file is complete.
  recorder->Close();
  // The direct calls above ask for volume 1, so 0.40 picks out the pops the game itself made for
  // the collected pieces.
  const auto gamePops = std::count_if(trace.begin(), trace.end(), [](auto& l) { return Has(l, "sound Pop(0.40"); });
  EXPECT_GE(gamePops, 1);
  EXPECT_LE(gamePops, 3) << "the game pops a few of fifty pieces";
  const SoxStat stat = MeasureWithSox(wav);
  EXPECT_LT(stat.maximum, 0.95);
  EXPECT_GT(stat.minimum, -0.95);
  EXPECT_GT(stat.maximum, 0.3) << "the burst is heard";
  fs::remove(wav);
}

}  // namespace
