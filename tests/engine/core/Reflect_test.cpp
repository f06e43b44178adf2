// Fields and operations declared through a base class: the registry keeps member
// pointers converted to the listed type, so a second base's members land at its offset.
#include "engine/core/Reflect.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
struct Tally {
  int count = 0;
  std::string label;
  void Bump() { count += 10; }
};
// Tally is the second base, so its members do not start where the Component part does. A member
// pointer applied to the wrong base address would touch other memory.
struct Gauge : Component, Tally {
  float level = 0;
  void Fill() { level = 1; }
  static void Fields(FieldList<Gauge>& f) { f("level", &Gauge::level)("count", &Tally::count)("label", &Tally::label); }
  static void Methods(MethodList<Gauge>& m) { m("Fill", &Gauge::Fill)("Bump", &Tally::Bump); }
};

// The least a load needs: fixups run at once, no object or asset is ever found, and a failure
// throws, so a bad load cannot pass unnoticed.
struct NoContext : LoadContext {
  void DeferRaw(std::function<void()> fixup) override { fixup(); }
  GameObject* ResolveObject(const Json&) override { return nullptr; }
  std::shared_ptr<void> LoadAsset(const std::string&, std::type_index, const AssetMaker&) override { return {}; }
  void Fail(const std::string& message) override { throw std::runtime_error(message); }
};
}  // namespace

TEST(Reflect, FieldsOfASecondBaseLoadSaveAndCopyInPlace) {
  Engine engine;
  const ComponentType& type = engine.registry().Register<Gauge>("Gauge");
  auto* a = engine.activeScene().CreateObject("A")->AddComponent<Gauge>();
  auto* b = engine.activeScene().CreateObject("B")->AddComponent<Gauge>();
  NoContext context;
  // The field functions take untyped object pointers, so the component goes through type.self
  // first, and through constSelf for reading.
  LoadFields(type.fields, type.self(a), Json::parse(R"({"level": 0.5, "count": 7, "label": "seven"})"), context,
             "Gauge");
  EXPECT_EQ(a->level, 0.5f);
  EXPECT_EQ(a->count, 7);
  EXPECT_EQ(a->label, "seven");
  EXPECT_EQ(SaveFields(type.fields, type.constSelf(a)), Json::parse(R"({"level": 0.5, "count": 7, "label": "seven"})"));

  RemapContext remap;
  // Copies field by field from a to b, each side through its own pointer conversion.
  for (const FieldInfo& f : type.fields) f.copy(type.self(b), type.constSelf(a), remap);
  EXPECT_EQ(b->level, 0.5f);
  EXPECT_EQ(b->count, 7);
  EXPECT_EQ(b->label, "seven");
}

TEST(Reflect, OperationsOfABaseAreCalledOnTheObject) {
  Engine engine;
  engine.registry().Register<Gauge>("Gauge");
  GameObject* object = engine.activeScene().CreateObject("A");
  auto* gauge = object->AddComponent<Gauge>();
  // SendMessage reports whether a method of that name was found. Bump comes from Tally and must
  // add its 10 to this gauge's count; the unknown "Drain" returns false.
  EXPECT_TRUE(SendMessage(*object, "Bump"));
  EXPECT_TRUE(SendMessage(*object, "Fill"));
  EXPECT_FALSE(SendMessage(*object, "Drain"));
  EXPECT_EQ(gauge->count, 10);
  EXPECT_EQ(gauge->level, 1.0f);
}
