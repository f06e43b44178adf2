// Report flags kept among the saved preferences: written where the progress is, read
// from whichever store the engine has now, in memory while it has none.
#include "engine/prefs/PrefsReportStore.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"

using namespace eng;

TEST(PrefsReportStore, FlagsLiveInThePreferencesTheEngineHasNow) {
  Engine engine;
  PrefsReportStore store(engine);
  store.SetFlag("AnalyticsConsent", 2);  // no preferences yet: kept in memory
  EXPECT_EQ(store.GetFlag("AnalyticsConsent"), 2);

  // A platform provides its own store after the set-up (the browser's storage).
  auto prefs = std::make_shared<MemoryPrefs>();
  prefs->SetInt("Reports.AnalyticsConsent", 1);
  engine.Provide<Prefs>(prefs);
  EXPECT_EQ(store.GetFlag("AnalyticsConsent"), 1) << "the saved answer wins over the one in memory";
  store.SetFlag("AnalyticsConsent", 2);
  store.SetFlag("Other", 5);
  EXPECT_EQ(prefs->values(), (PrefsValues{{"Reports.AnalyticsConsent", 2}, {"Reports.Other", 5}}));
  EXPECT_EQ(store.GetFlag("Never"), 0);

  store.Append(R"({"event":"x"})");  // the reports stay in the in-page queue
  ASSERT_EQ(store.lines().size(), 1u);
  EXPECT_EQ(prefs->values().size(), 2u);
}
