// The command line: what good ones set, what bad ones say, and the exit statuses.
#include "apps/tidyisles/Options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "apps/tidyisles/CommandLine.h"

using tidy::Options;
using tidy::ParseOptions;

namespace {
// Splits at blanks and knows no quotes, so no argument in the tables below can contain a space. An
// empty line gives an empty list.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}
}  // namespace

TEST(Options, Defaults) {
  // The list holds the arguments alone, without the program's name in front.
  Options o = ParseOptions({"--headless"});
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.scene || o.level || o.sceneList || o.assets || o.prefs || o.input);
  EXPECT_EQ(o.seed, 1u);
  EXPECT_EQ(o.screenWidth, 1080);
  EXPECT_EQ(o.screenHeight, 1920);
  EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
  // With neither --seconds nor --frames given, the count comes from the default length: 10 /
  // (1/60) = 600.
  EXPECT_EQ(o.FrameCount(), 600) << "ten seconds at 60 frames a second";
  EXPECT_FALSE(o.trace || o.phone || o.help);
}

TEST(Options, GoodCommandLines) {
  struct Case {
    const char* line;
    // The checks run inside the loop's SCOPED_TRACE, so a failed one is reported with its command
    // line.
    std::function<void(const Options&)> check;
  };
  // Values are given both as "--level 3" and as "--level=3". Frame counts are seconds divided by
  // dt, rounded up: 5 s gives 300, 0.01 s is 0.6 of a frame and gives 1, and 1 s at 0.02 gives 50.
  // A count from --frames is taken as it is, whatever dt says. The long seed is 2^64 - 1, the
  // largest that fits.
  const Case cases[] = {
      {"--headless --scene /tmp/a.json --seed 42 --trace",
       [](const Options& o) {
         EXPECT_EQ(o.scene->string(), "/tmp/a.json");
         EXPECT_EQ(o.seed, 42u);
         EXPECT_TRUE(o.trace);
       }},
      {"--headless --level=3 --scene-list lists/two.json --assets=/x/assets",
       [](const Options& o) {
         EXPECT_EQ(*o.level, 3);
         EXPECT_EQ(o.sceneList->string(), "lists/two.json");
         EXPECT_EQ(o.assets->string(), "/x/assets");
       }},
      {"--headless --seconds 5", [](const Options& o) { EXPECT_EQ(o.FrameCount(), 300); }},
      {"--headless --seconds 0.01", [](const Options& o) { EXPECT_EQ(o.FrameCount(), 1) << "rounded up"; }},
      {"--headless --seconds 1 --dt 0.02", [](const Options& o) { EXPECT_EQ(o.FrameCount(), 50); }},
      {"--headless --frames 0", [](const Options& o) { EXPECT_EQ(o.FrameCount(), 0) << "load only"; }},
      {"--headless --frames 7 --dt 0.1", [](const Options& o) { EXPECT_EQ(o.FrameCount(), 7); }},
      {"--headless --screen 720x1280 --phone",
       [](const Options& o) {
         EXPECT_EQ(o.screenWidth, 720);
         EXPECT_EQ(o.screenHeight, 1280);
         EXPECT_TRUE(o.phone);
       }},
      {"--headless --seed 18446744073709551615", [](const Options& o) { EXPECT_EQ(o.seed, UINT64_MAX); }},
      {"--headless --input in.json --prefs p.json",
       [](const Options& o) {
         EXPECT_EQ(o.input->string(), "in.json");
         EXPECT_EQ(o.prefs->string(), "p.json");
       }},
      {"--level 2 --seed 5", [](const Options& o) { EXPECT_FALSE(o.headless) << "the windowed game takes these too"; }},
      {"--bogus --help", [](const Options& o) { EXPECT_TRUE(o.help) << "help wins over everything"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A refused line throws, and nothing here catches it: the test fails and the cases after it
    // don't run.
    c.check(ParseOptions(Split(c.line)));
  }
}

TEST(Options, BadCommandLines) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A word after an option that wants a value is taken as that value even when it starts with a
  // dash, so "--seed -1" is a bad number and not a missing one. "--scene" at the end has no value,
  // while "--scene=" has an empty one, and the two get different messages.
  const Case cases[] = {
      {"--headless --frobnicate", "unknown option --frobnicate"},
      {"--headless scene.json", "unexpected argument \"scene.json\""},
      {"--headless --seed", "--seed needs a value"},
      {"--headless --seed -1", "--seed wants a whole number"},
      {"--headless --seed 12abc", "--seed wants a whole number"},
      {"--headless --level -2", "--level wants a whole number"},
      {"--headless --frames 1.5", "--frames wants a whole number"},
      {"--headless --seconds nan", "--seconds wants a number of seconds"},
      {"--headless --seconds -1", "--seconds wants a number of seconds"},
      {"--headless --dt 0", "--dt wants a frame time above 0"},
      {"--headless --dt 0.5", "at most 0.333"},
      {"--headless --screen 1080", "--screen wants WIDTHxHEIGHT"},
      {"--headless --screen 0x1920", "--screen wants WIDTHxHEIGHT"},
      {"--headless --screen 1080x", "--screen wants WIDTHxHEIGHT"},
      {"--headless --scene", "--scene needs a value"},
      {"--headless --scene=", "--scene wants a file"},
      {"--headless --trace=yes", "--trace takes no value"},
      {"--headless --seed 1 --seed 2", "--seed is given twice"},
      {"--headless --scene a.json --level 1", "give --scene or --level, not both"},
      {"--headless --seconds 1 --frames 60", "give --seconds or --frames, not both"},
      {"--trace", "--trace needs --headless"},
      {"--level 1 --frames 10", "--frames needs --headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      ParseOptions(Split(c.line));
      // Reached when ParseOptions returned without throwing. The loop goes on, so one run shows
      // each bad line that was accepted.
      ADD_FAILURE() << "accepted";
    } catch (const tidy::OptionsError& e) {
      // The expected text may stand anywhere in the message, so wording around it can change
      // freely.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Options, ExitStatusAndMessages) {
  std::ostringstream out, err;
  // RunCommandLine turns the parser's exception into a status and a message; none reaches the
  // caller.
  EXPECT_EQ(tidy::RunCommandLine({"--headless", "--dt", "x"}, ".", out, err), tidy::kExitUsage);
  EXPECT_NE(err.str().find("tidyisles: --dt wants"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("Usage: tidyisles --headless"), std::string::npos) << err.str();
  // The usage text after a mistake goes to the error stream, which keeps standard output clear for
  // the trace.
  EXPECT_TRUE(out.str().empty());

  // New streams, since the usage text already in err would otherwise mix with what --help prints.
  std::ostringstream helpOut, helpErr;
  EXPECT_EQ(tidy::RunCommandLine({"--help"}, ".", helpOut, helpErr), tidy::kExitOk);
  // Each option is looked for with its placeholder, so "--level N" also checks the help's wording.
  // A new option is covered only once it is added here.
  for (const char* option :
       {"--headless", "--scene FILE", "--level N", "--scene-list FILE", "--assets DIR", "--prefs FILE", "--seed N",
        "--seconds S", "--frames N", "--dt S", "--screen WxH", "--input FILE", "--trace", "--phone", "--help"})
    EXPECT_NE(helpOut.str().find(option), std::string::npos) << option;
}
