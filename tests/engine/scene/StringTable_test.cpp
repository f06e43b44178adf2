// The string table: numbers filled in by name, plural forms by the count, malformed
// tables refused with the key, and level data that names a text by its key.
#include "engine/scene/StringTable.h"

#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/scene/SceneLoader.h"

using namespace scenetest;

namespace {

// Builds a whole table document around the inner texts object, so a test writes only the part it
// is about. The argument is pasted in as it stands and goes through Json::parse before FromJson
// sees it, so even the malformed cases below must be valid JSON. The name "en.json" is the one the
// error messages are searched for.
StringTable Table(const char* texts) {
  return StringTable::FromJson(Json::parse(std::string(R"({"language": "en", "texts": )") + texts + "}"), "en.json");
}

TEST(StringTable, FillsNumbersByNameAndPicksThePluralFormByTheCount) {
  const StringTable table = Table(R"({
    "level": "Level {level}",
    "progress": "{sold} / {need}",
    "tip": {"one": "Bring {count} bag", "other": "Bring {count} bags"},
    "plain": "Tank full!"})");
  struct Case {
    const char* key;
    std::initializer_list<TextArg> args;
    const char* expected;
  };
  // For the count, 1 takes the "one" form, while 0, 17 and -1 all take "other". An unknown key
  // comes back as the text itself.
  for (const Case& c :
       {Case{"level", {{"level", 4}}, "Level 4"},
        Case{"progress", {{"need", 40}, {"sold", 10}}, "10 / 40"},  // any order
        Case{"tip", {{"count", 1}}, "Bring 1 bag"}, Case{"tip", {{"count", 0}}, "Bring 0 bags"},
        Case{"tip", {{"count", 17}}, "Bring 17 bags"}, Case{"tip", {{"count", -1}}, "Bring -1 bags"},
        Case{"plain", {}, "Tank full!"}, Case{"level", {}, "Level {level}"},  // a forgotten number stays visible
        Case{"no.such.key", {{"count", 2}}, "no.such.key"}})
    EXPECT_EQ(table.Format(c.key, c.args), c.expected) << c.key;
  EXPECT_TRUE(table.Has("tip"));
  // "ti" is the start of "tip": a key has to match as a whole.
  EXPECT_FALSE(table.Has("ti"));
}

TEST(StringTable, RefusesMalformedTextsNamingTheKey) {
  struct Case {
    const char* texts;
    const char* message;
  };
  // The first four cases have the wrong shape and the rest have stray braces. "{Level}" is refused
  // though "{level}" is accepted above, so the capital alone makes the name invalid. An error
  // inside a plural form carries the longer path "a.one".
  for (const Case& c : {Case{R"({"a": 5})", "field \"a\": expected a text or its plural forms"},
                        Case{R"({"a": {"one": "x"}})", "field \"a\": a text with plural forms needs an \"other\" form"},
                        Case{R"({"a": {"single": "x", "other": "y"}})", "unknown plural form \"single\""},
                        Case{R"({"a": {"one": 1, "other": "y"}})", "field \"a.one\": expected a text"},
                        Case{R"({"a": "Level {level"})", "field \"a\": the text has a \"{\""},
                        Case{R"({"a": "Level {Level}"})", "field \"a\": the text has a \"{\""},
                        Case{R"({"a": "Level level}"})", "field \"a\": the text has a \"}\""},
                        Case{R"({"a": "Level {}"})", "the text has a \"{\""}}) {
    try {
      Table(c.texts);
      ADD_FAILURE() << c.texts << " was accepted";
    } catch (const SceneLoadError& e) {
      // Only a fragment is compared, so the wording around it may change.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("en.json"), std::string::npos) << e.what();
    }
  }
  // A table with no texts at all is refused as well.
  EXPECT_THROW(StringTable::FromJson(Json::parse(R"({"language": "en"})"), "en.json"), SceneLoadError);
}

TEST(StringTable, LevelDataNamesATextByItsKeyAndAnUnknownKeyFailsTheLoad) {
  Fixture f;
  // The table must be provided before Load, because keys are turned into texts while the level
  // loads: the label then holds the finished text and not the key.
  f.engine.Provide(std::make_shared<StringTable>(Table(R"({"sign.robots": "Robots clear the field for you"})")));
  f.Load(R"({"objects": [{"name": "Sign", "components": [{"type": "Mover", "label": {"key": "sign.robots"}}]},
                         {"name": "Plain", "components": [{"type": "Mover", "label": "as written"}]}]})");
  EXPECT_EQ(f.Get<Mover>("Sign")->label, "Robots clear the field for you");
  EXPECT_EQ(f.Get<Mover>("Plain")->label, "as written");

  try {
    // The key lacks only its final "s", the sort of slip that must stop the load. The message has
    // to give both the field and the key.
    f.Load(R"({"objects": [{"name": "Sign", "components": [{"type": "Mover", "label": {"key": "sign.robot"}}]}]})");
    ADD_FAILURE() << "an unknown key loaded";
  } catch (const SceneLoadError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Mover.label"), std::string::npos) << message;
    EXPECT_NE(message.find("no text \"sign.robot\""), std::string::npos) << message;
  }
}

}  // namespace
