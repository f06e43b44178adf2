// The preference store and its stored form.
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(Prefs, KeysNeverWrittenReadZeroAndDeletesForget) {
  MemoryPrefs prefs;
  EXPECT_EQ(prefs.GetInt("Gold"), 0);
  EXPECT_FALSE(prefs.HasKey("Gold"));
  prefs.SetInt("Gold", 120);
  prefs.SetInt("Level", 3);
  EXPECT_EQ(prefs.GetInt("Gold"), 120);
  EXPECT_EQ(prefs.GetInt("Level"), 3);
  prefs.DeleteKey("Gold");
  EXPECT_EQ(prefs.GetInt("Gold"), 0);
  EXPECT_EQ(prefs.GetInt("Gold", 5), 5);
  prefs.DeleteAll();
  EXPECT_TRUE(prefs.values().empty());
}

// A write outside the stored range would make a store the next start calls corrupt.
TEST(Prefs, WritesAreHeldToTheStoredRangeAndBadKeysAreNotKept) {
  MemoryPrefs prefs;
  prefs.SetInt("Gold", -5);
  prefs.SetInt("Level", INT32_MAX);
  EXPECT_EQ(prefs.GetInt("Gold"), 0);
  EXPECT_EQ(prefs.GetInt("Level"), Prefs::kMaxValue);
  prefs.SetInt("", 1);
  prefs.SetInt(std::string(Prefs::kMaxKeyBytes + 1, 'k'), 1);
  EXPECT_EQ(prefs.values().size(), 2u);
  PrefsValues back;
  std::string error;
  EXPECT_TRUE(ParsePrefs(SerializePrefs(prefs.values()), back, &error)) << error;
}

TEST(PrefsJson, RoundTripKeepsEveryValueIncludingTheLimits) {
  PrefsValues values{
      {"Gold", 120}, {"Gate_North", 1}, {"Min", Prefs::kMinValue}, {"Max", Prefs::kMaxValue}, {"Ünïcode key", 7}};
  PrefsValues back;
  std::string error;
  ASSERT_TRUE(ParsePrefs(SerializePrefs(values), back, &error)) << error;
  EXPECT_EQ(back, values);
  ASSERT_TRUE(ParsePrefs("{}", back));
  EXPECT_TRUE(back.empty());
  ASSERT_TRUE(ParsePrefs(SerializePrefs({{"Gate_\xff", 1}}), back)) << "a key with broken UTF-8 still saves";
  EXPECT_EQ(back.size(), 1u);
}

TEST(PrefsJson, RejectsAnythingButAnObjectOfWholeNumbersAndKeepsTheOldValues) {
  const char* bad[] = {
      "",                            // empty (truncated to nothing)
      "{\"Gold\": 12",               // truncated
      "garbage \x01\x02",            // not JSON
      "[1, 2]",                      // not an object
      "{\"Gold\": \"12\"}",          // text
      "{\"Gold\": 1.5}",             // fraction
      "{\"Gold\": 2.0}",             // still not written as a whole number
      "{\"Gold\": true}",            // flag
      "{\"Gold\": null}",            // nothing
      "{\"Gold\": {\"a\": 1}}",      // nested
      "{\"Gold\": 2147483648}",      // above int
      "{\"Gold\": -2147483649}",     // below int
      "{\"Gold\": 1, \"Bad\": []}",  // one bad value spoils the file
      "{\"Gold\": -1}",              // counters are never negative
      "{\"Gold\": 2147483646}",      // near the int limit: one more sale overflows
      "{\"Gold\": 1000000001}",      // just above the ceiling
      "{\"Gold\": 1, \"Gold\": 2}",  // a key twice: which one was meant?
      "{\"\": 1}",                   // empty key
      "{\"Gold\": 1e999}",           // a number beyond double
  };
  for (const char* text : bad) {
    PrefsValues out{{"Old", 1}};
    std::string error;
    EXPECT_FALSE(ParsePrefs(text, out, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(out, (PrefsValues{{"Old", 1}})) << text;
  }
}
