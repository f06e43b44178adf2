// Small components for the scene-file tests, and an engine with them registered.
#pragma once
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"

namespace scenetest {

using namespace eng;

enum class Mode { Idle, Walk, Run };
// The names follow the order of the enumerators, so a new mode needs its name at the same
// position.
TIDY_ENUM_NAMES(Mode, "Idle", "Walk", "Run")

struct Stats {
  int hp = 10;
  float armor = 0;
  // The texts are the keys used in files and also the end of the path in messages, as in
  // "Mover.stats.hp". Renaming one breaks both.
  static void Fields(FieldList<Stats>& f) { f("hp", &Stats::hp)("armor", &Stats::armor); }
};

// Lives in a file of its own, which Mover's settings field names by path.
struct Settings {
  int goldPerCoin = 1;
  Curve price;
  static void Fields(FieldList<Settings>& f) { f("goldPerCoin", &Settings::goldPerCoin)("price", &Settings::price); }
};

// One field of each kind the files use.
struct Mover : Component {
  float speed = 1;
  int laps = 0;
  bool loop = false;
  std::string label;
  Vec3 offset{0};
  Color tint{1, 1, 1, 1};
  Curve ease;
  Gradient fade;
  Mode mode = Mode::Idle;
  std::vector<int> steps;
  Stats stats;
  Ref<GameObject> target;
  Ref<Transform> pivot;
  // Needs an object that has a Mover, whereas target accepts any object: a reference to the
  // player, which has only a Probe, is refused.
  Ref<Mover> peer;
  std::shared_ptr<Settings> settings;
  // A member left out of this list can't be set from a file: its key is reported as an unknown
  // field.
  static void Fields(FieldList<Mover>& f) {
    f("speed", &Mover::speed)("laps", &Mover::laps)("loop", &Mover::loop)("label", &Mover::label);
    f("offset", &Mover::offset)("tint", &Mover::tint)("ease", &Mover::ease)("fade", &Mover::fade);
    f("mode", &Mover::mode)("steps", &Mover::steps)("stats", &Mover::stats)("target", &Mover::target);
    f("pivot", &Mover::pivot)("peer", &Mover::peer)("settings", &Mover::settings);
  }
};

// Copies a template when asked.
struct Spawner : Component {
  Ref<GameObject> piece;
  int count = 1;
  static void Fields(FieldList<Spawner>& f) { f("piece", &Spawner::piece)("count", &Spawner::count); }
  // States the limit in a check of its own and not beside the field as Gauge does. A count of 0
  // fails the load with "must be at least 1, got 0".
  void CheckFields(FieldCheck& check) const { check.AtLeast("count", count, 1); }
};

// Numbers with declared ranges: refused outside, or clamped with a warning.
struct Gauge : Component {
  // The defaults must lie inside the ranges below, because a field's value is checked even when
  // the file doesn't mention it.
  int slots = 4;
  float volume = 0.5f;
  Vec3 size{1};
  std::vector<float> marks;
  Stats stats;
  static void Fields(FieldList<Gauge>& f) {
    f("slots", &Gauge::slots, Range(1, 64))("volume", &Gauge::volume, ClampTo(0, 1));
    // On a vector or a list the range holds for each element, and the message gives its index, as
    // in "Gauge.size[1]".
    f("size", &Gauge::size, Range(0.5, 100))("marks", &Gauge::marks, ClampTo(-1, 1))("stats", &Gauge::stats);
  }
};
struct Limits {
  int hp = 10;
  static void Fields(FieldList<Limits>& f) { f("hp", &Limits::hp, AtLeast(0)); }
};
// Puts a ranged field one record down, to show that ranges are checked inside nested records too.
struct Sheet : Component {
  Limits limits;
  static void Fields(FieldList<Sheet>& f) { f("limits", &Sheet::limits); }
};

// Says what it saw when it woke: whether its reference was already resolved.
struct Probe : Component {
  // Static, so the tests can read the counts without finding a Probe, even after a load that left
  // none.
  static inline int awakened = 0;
  static inline int sawTarget = 0;
  Ref<GameObject> target;
  static void Fields(FieldList<Probe>& f) { f("target", &Probe::target); }
  void Awake() override {
    ++awakened;
    sawTarget += target ? 1 : 0;
  }
};

// Found from this header's own path and not the working directory, so the sources must still be
// where they were compiled.
inline std::filesystem::path DataDir() { return std::filesystem::path(__FILE__).parent_path() / "data"; }

// An engine with the test components registered and the test assets folder.
struct Fixture {
  Engine engine;
  // Built from the engine, so it must stay declared after it; members are made in order and
  // destroyed in reverse.
  AssetLibrary assets{engine, DataDir()};
  Fixture() {
    engine.registry().Register<Mover>("Mover");
    engine.registry().Register<Spawner>("Spawner");
    engine.registry().Register<Probe>("Probe");
    engine.registry().Register<Gauge>("Gauge");
    engine.registry().Register<Sheet>("Sheet");
    // Clears the counts for each test. A second Fixture made while the first is in use clears them
    // for both.
    Probe::awakened = Probe::sawTarget = 0;
  }
  // Adds to the active scene without emptying it, and lets a SceneLoadError through to the caller.
  Scene& Load(const std::string& text, const std::string& fileName = "scenes/Test.json") {
    Scene& scene = engine.activeScene();
    LoadSceneText(scene, text, fileName, assets);
    return scene;
  }
  template <class T>
  T* Get(const std::string& path) {
    // Gives null both for a path that finds nothing and for an object without the component.
    GameObject* o = engine.activeScene().Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace scenetest
