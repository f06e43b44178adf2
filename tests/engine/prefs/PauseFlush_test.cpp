// Going to the background writes the saved values at once: a phone may kill a paused
// app without another frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/prefs/FilePrefs.h"

namespace fs = std::filesystem;

namespace {

TEST(PauseFlush, AKillRightAfterAPauseLosesNothing) {
  std::string pattern = (fs::temp_directory_path() / "tidy-pause-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path file = fs::path(pattern) / "prefs.json";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    eng::Engine engine;
    auto& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::FilePrefs>(file, engine.log()));
    prefs.SetInt("Gold", 77);  // set mid-frame, before the end of the frame writes it
    engine.SetApplicationPaused(true);
    ::kill(::getpid(), SIGKILL);  // no destructor, no end of frame
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"Gold\": 77"), std::string::npos) << text.str();
  fs::remove_all(pattern);
}

}  // namespace
