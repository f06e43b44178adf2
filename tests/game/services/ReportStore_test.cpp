// The native report store: lines appended, flags kept across runs, bad files survived.
#include "engine/core/ReportStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"

namespace {
struct Files : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tidy-reports-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  eng::Log log;
  void SetUp() override { std::filesystem::remove_all(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};
}  // namespace

TEST_F(Files, ReportsAreAppendedAsLinesAndFlagsKeptAcrossRuns) {
  {
    eng::FileReportStore store(dir / "data", log);
    EXPECT_EQ(store.GetFlag("AnalyticsConsent"), 0);
    store.SetFlag("AnalyticsConsent", 1);
    store.Append(R"({"event":"a"})");
    store.Append(R"({"event":"b"})");
  }
  eng::FileReportStore again(dir / "data", log);
  EXPECT_EQ(again.GetFlag("AnalyticsConsent"), 1);
  again.Append(R"({"event":"c"})");
  EXPECT_EQ(ReadLines(again.reportsFile()),
            (std::vector<std::string>{R"({"event":"a"})", R"({"event":"b"})", R"({"event":"c"})"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(Files, AnUnreadableFlagsFileStartsOverWithAWarning) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "report-flags.json") << "not json {";
  eng::FileReportStore store(dir, log);
  EXPECT_EQ(store.GetFlag("AnalyticsConsent"), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  store.SetFlag("AnalyticsConsent", 2);
  EXPECT_EQ(eng::FileReportStore(dir, log).GetFlag("AnalyticsConsent"), 2);
}
