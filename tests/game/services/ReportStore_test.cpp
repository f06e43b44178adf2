// The native report store: lines appended, flags kept across runs, bad files survived.
#include "engine/core/ReportStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace {
// Exercises the file-backed report store on a real temporary directory: reports go to one file, a
// line each, and flags to another. What was kept is checked by opening a second store on the same
// directory, so values must come from disk and not from memory. The directory is removed before
// and after each test.
struct Files : ::testing::Test {
  // The test's name keeps tests apart that run at the same time. The seed can repeat between runs,
  // which is why SetUp() clears leftovers too.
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
    // The inner block closes this store before the next one opens. Its "data" directory does not
    // exist yet, so the store has to create it.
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

// Each bad file is read within the small-file limits and set aside with a warning that
// names the file and the fault; the store then works as on a first run.
TEST_F(Files, AnUnreadableFlagsFileStartsOverWithAWarningNamingTheFileAndTheFault) {
  struct Case {
    const char* name;
    std::string text;
    const char* fault;
  };
  // Each fault is a fragment looked for in the warning, so the rest of the wording may change. The
  // deep nesting matters because a parser that recurses without a limit could run out of stack.
  const Case cases[] = {
      {"not JSON", "not json {", "line 1"},
      {"a key given twice", R"({"AnalyticsConsent": 1, "AnalyticsConsent": 2})", "given twice"},
      {"nested 100,000 deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"},
      {"a number beyond an int", R"({"AnalyticsConsent": 1e30})", "not a whole number"},
      {"a list", "[1, 2]", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // store reads it.
    std::ofstream(dir / "report-flags.json") << c.text;
    // A log for each case keeps the count of exactly one warning from adding up over the cases.
    eng::Log caseLog;
    eng::FileReportStore store(dir, caseLog);
    // Nothing is salvaged from a bad file: for the key given twice, neither 1 nor 2 is taken.
    EXPECT_EQ(store.GetFlag("AnalyticsConsent"), 0);
    // This must stop the test on failure, as back() on an empty list of lines is undefined.
    ASSERT_EQ(caseLog.Count(eng::LogLevel::Warning), 1);
    const std::string& warning = caseLog.Lines().back().text;
    EXPECT_NE(warning.find(store.flagsFile().string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.fault), std::string::npos) << warning;
    store.SetFlag("AnalyticsConsent", 2);
    EXPECT_EQ(eng::FileReportStore(dir, caseLog).GetFlag("AnalyticsConsent"), 2);
  }
}
