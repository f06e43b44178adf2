// Ranges declared beside the fields: a value outside a Range fails the load with the
// file, object, field, value and what is allowed; one outside a ClampTo loads clamped,
// with a warning in the same words.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

// Splices raw field text after the component's type, so callers pass it without a leading comma;
// an empty string leaves a Gauge with nothing but its type. The object is nested as Dial, then
// Face, so that messages have to give a path, "Dial/Face", and not just a name.
std::string GaugeWith(const std::string& fields) {
  return R"({"objects": [{"name": "Dial", "children": [{"name": "Face", "components": [{"type": "Gauge")" +
         (fields.empty() ? "" : ", " + fields) + "}]}]}]}";
}

TEST(FieldRanges, OutsideARangeTheLoadFailsNamingFieldValueAndRange) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"below", GaugeWith(R"("slots": 0)"), R"(object "Dial/Face", field "Gauge.slots": must be from 1 to 64, got 0)"},
      {"above", GaugeWith(R"("slots": 1000000000)"), R"(field "Gauge.slots": must be from 1 to 64, got 1000000000)"},
      {"one element of a vector", GaugeWith(R"("size": [1, 0.25, 1])"),
       R"(field "Gauge.size[1]": must be from 0.5 to 100, got 0.25)"},
      {"a nested record, open above",
       R"({"objects": [{"name": "Card", "components": [{"type": "Sheet", "limits": {"hp": -1}}]}]})",
       R"(object "Card", field "Sheet.limits.hp": must be at least 0, got -1)"},
  };
  // A case passes only by throwing: a load that returns reaches ADD_FAILURE.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    try {
      f.Load(c.text, "scenes/Bad.json");
      ADD_FAILURE() << "loaded";
    } catch (const SceneLoadError& e) {
      // The whole text is compared. A message that starts with 'o' spells out its own object; one
      // that starts with "field" gets the "Dial/Face" part put in front, since GaugeWith built its
      // scene.
      EXPECT_EQ(std::string(e.what()),
                std::string("scenes/Bad.json: ") + (c.message[0] == 'o' ? "" : "object \"Dial/Face\", ") + c.message);
    }
  }
}

TEST(FieldRanges, OutsideAClampTheValueIsPutInsideWithAWarning) {
  struct Case {
    const char* what;
    std::string fields;
    float volume;
    std::vector<float> marks;
    const char* warning;  // empty: none
  };
  // A row lists the values after loading, so a field its text leaves out must keep its default:
  // the marks row names no volume and expects 0.5. There 7 becomes 1 while 0.5, already inside,
  // stays. The row at the ends shows that both limits are allowed values.
  const Case cases[] = {
      {"below", R"("volume": -5)", 0, {}, R"(field "Gauge.volume": must be from 0 to 1, got -5; using 0)"},
      {"far above", R"("volume": 1e30)", 1, {}, R"(field "Gauge.volume": must be from 0 to 1, got 1e+30; using 1)"},
      {"at the ends", R"("volume": 1, "marks": [-1, 1])", 1, {-1, 1}, ""},
      {"an element of a list",
       R"("marks": [0.5, 7])",
       0.5f,
       {0.5f, 1},
       R"(field "Gauge.marks[1]": must be from -1 to 1, got 7; using 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    ASSERT_NO_THROW(f.Load(GaugeWith(c.fields), "scenes/Soft.json"));
    Gauge* gauge = f.Get<Gauge>("Dial/Face");
    EXPECT_EQ(gauge->volume, c.volume);
    EXPECT_EQ(gauge->marks, c.marks);
    if (*c.warning) {
      EXPECT_TRUE(f.engine.log().Contains(std::string("scenes/Soft.json: object \"Dial/Face\", ") + c.warning,
                                          LogLevel::Warning));
    } else {
      // Searches for the bare component name, so a warning in other words about a Gauge fails the
      // case too.
      EXPECT_FALSE(f.engine.log().Contains("Gauge", LogLevel::Warning));
    }
  }
}

// A value that names no number can't be clamped to either end.
TEST(FieldRanges, NotANumberIsRefusedEvenWhereOthersAreClamped) {
  Fixture f;
  Gauge gauge;
  // JSON has no way to write NaN, so it is put straight into the member. The object loaded below
  // is empty, which means the refusal must come from checking the value the field already holds.
  gauge.volume = std::numeric_limits<float>::quiet_NaN();
  const std::vector<FieldInfo> fields = FieldsOf<Gauge>();
  struct Context : LoadContext {
    void DeferRaw(std::function<void()>) override {}
    GameObject* ResolveObject(const Json&) override { return nullptr; }
    std::shared_ptr<void> LoadAsset(const std::string&, std::type_index, const AssetMaker&) override { return {}; }
    // Must not return, so it throws. It prefixes the field path, which lets the test check that
    // "Gauge" and "volume" were joined.
    [[noreturn]] void Fail(const std::string& message) override {
      throw std::runtime_error(where.field + ": " + message);
    }
  } context;
  try {
    LoadFields(fields, &gauge, Json::object(), context, "Gauge");
    ADD_FAILURE() << "NaN kept";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Gauge.volume: must be from 0 to 1, got nan");
  }
}

}  // namespace
}  // namespace scenetest
