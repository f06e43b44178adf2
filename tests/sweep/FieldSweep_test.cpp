// Every numeric field of every registered component, set in turn to 0, -1, 1e9 and NaN
// in a shipped file that uses it: the level is refused with the field named, or the bot
// plays 20 s of it with memory and the number of objects bounded. This table stands in
// for guessing which fields matter; a field a change breaks gets a range in its list.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneLoader.h"
#include "tests/autoplay/LevelRun.h"

namespace {
namespace fs = std::filesystem;
using eng::Json;

constexpr int kShards = 16;
constexpr double kPlaySeconds = 20;
constexpr long kMaxResidentKb = 1024L * 1024;  // 1 GB
constexpr size_t kMaxObjects = 200'000;        // a level holds a few thousand

// One component entry in one file: the first that uses a type.
struct Use {
  std::string file;  // relative to the assets folder
  Json::json_pointer entry;
  std::string level;  // the scene that loads file, itself or through prefabs
};

struct Case {
  std::string type;
  std::string field;
  bool integral = false;
  Use use;
};

Json ReadJson(const fs::path& file) {
  return eng::ParseJsonText(eng::ReadTextFile(file, file.string()), file.string());
}

// Every component entry {"type": ...} in a "components" list of value.
void CollectEntries(const Json& value, const Json::json_pointer& at,
                    std::vector<std::pair<std::string, Json::json_pointer>>& out) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (key == "components" && child.is_array()) {
        for (size_t i = 0; i < child.size(); ++i)
          if (child[i].is_object() && child[i].contains("type") && child[i]["type"].is_string())
            out.push_back({child[i]["type"].get<std::string>(), at / key / i});
      }
      CollectEntries(child, at / key, out);
    }
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) CollectEntries(value[i], at / i, out);
  }
}

void CollectPrefabs(const Json& value, std::set<std::string>& out) {
  if (value.is_object()) {
    auto prefab = value.find("prefab");
    if (prefab != value.end() && prefab->is_string()) out.insert(prefab->get<std::string>());
    for (const auto& [key, child] : value.items()) CollectPrefabs(child, out);
  } else if (value.is_array()) {
    for (const auto& child : value) CollectPrefabs(child, out);
  }
}

// The files each scene of the list loads, itself first, prefabs after.
std::vector<std::pair<std::string, std::vector<std::string>>> FilesOfScenes(const fs::path& assets) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  const Json list = ReadJson(assets / "scenes.json");
  for (const auto& scene : list["scenes"]) {
    const std::string path = scene["path"].get<std::string>();
    std::vector<std::string> files{path};
    std::set<std::string> seen;
    for (size_t i = 0; i < files.size(); ++i) {
      std::set<std::string> found;
      CollectPrefabs(ReadJson(assets / files[i]), found);
      for (const auto& f : found)
        if (seen.insert(f).second) files.push_back(f);
    }
    out.push_back({path, files});
  }
  return out;
}

// Levels first in list order, so a type is tried where it plays; the start-up scene last.
std::map<std::string, Use> FirstUses(const fs::path& assets) {
  auto scenes = FilesOfScenes(assets);
  std::rotate(scenes.begin(), scenes.begin() + 1, scenes.end());
  std::map<std::string, Use> uses;
  for (const auto& [level, files] : scenes)
    for (const auto& file : files) {
      std::vector<std::pair<std::string, Json::json_pointer>> entries;
      CollectEntries(ReadJson(assets / file), Json::json_pointer(), entries);
      for (const auto& [type, entry] : entries) uses.try_emplace(type, Use{file, entry, level});
    }
  return uses;
}

std::vector<Case> AllCases(std::vector<std::string>* unused = nullptr) {
  auto engine = autoplay_test::FreshHeadlessGame();
  const auto uses = FirstUses("assets");
  std::vector<Case> cases;
  // Each type's defaults, on an object of a scene still being built (nothing starts).
  eng::Scene& scratch = engine->NewScene("Defaults", -1);
  scratch.BeginBuilding();
  for (const eng::ComponentType* type : engine->registry().All()) {
    auto use = uses.find(type->name);
    if (use == uses.end()) {
      if (unused && !type->fields.empty()) unused->push_back(type->name);
      continue;
    }
    eng::Component* component = scratch.CreateObject(type->name)->AddComponent(*type);
    for (const auto& field : type->fields) {
      const Json value = field.save(type->self(component));
      if (!value.is_number()) continue;
      cases.push_back({type->name, field.name, value.is_number_integer(), use->second});
    }
  }
  std::sort(cases.begin(), cases.end(),
            [](const Case& a, const Case& b) { return std::tie(a.type, a.field) < std::tie(b.type, b.field); });
  return cases;
}

long ResidentPeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A huge allocation fails here at once instead of taking the machine's memory.
void CapAddressSpace() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  return;
#endif
#endif
  rlimit limit{8L << 30, 8L << 30};
  setrlimit(RLIMIT_AS, &limit);
#endif
}

// A copy of the assets folder per shard, so files can be changed and put back.
fs::path CopyAssets(int shard) {
  const fs::path dir =
      fs::temp_directory_path() / ("tidy-sweep-" + std::to_string(::getpid()) + "-" + std::to_string(shard + 1));
  fs::remove_all(dir);
  fs::copy("assets", dir, fs::copy_options::recursive);
  return dir;
}

struct Outcome {
  bool refused = false;
  std::string message;
};

Outcome PlayChanged(const fs::path& assets, const Case& c) {
  tidy::GameConfig config;
  config.assetsDir = assets;
  config.platform.name = "headless";
  auto engine = tidy::MakeGameEngine(config);
  try {
    tidy::LoadSceneFileNow(*engine, assets / c.use.level);
  } catch (const eng::SceneLoadError& e) {
    return {true, e.what()};
  }
  tidy::Autoplay bot;
  bot.continueAfterSuccess = false;
  while (engine->time().time < kPlaySeconds) {
    eng::InputFrame input;
    bot(*engine, input);
    engine->Frame(autoplay_test::kFrame, input);
    if (engine->activeScene().objectCount() > kMaxObjects)
      return {false, "more than " + std::to_string(kMaxObjects) + " objects after " +
                         std::to_string(engine->time().time) + " s"};
  }
  return {};
}

class FieldSweep : public ::testing::TestWithParam<int> {};

TEST_P(FieldSweep, EachValueIsRefusedWithItsFieldOrPlaysBounded) {
  CapAddressSpace();
  const int shard = GetParam();
  std::vector<std::string> unused;
  const auto cases = AllCases(&unused);
  if (shard == 0) {
    std::cout << cases.size() << " fields; types with fields that no shipped file uses:";
    for (const auto& name : unused) std::cout << " " << name;
    std::cout << "\n";
  }
  ASSERT_GT(cases.size(), 100u) << "the sweep found the components' fields";
  const fs::path assets = CopyAssets(shard);
  const auto started = std::clock();
  int refused = 0, played = 0;
  for (size_t i = shard; i < cases.size(); i += kShards) {
    const Case& c = cases[i];
    const fs::path file = assets / c.use.file;
    const Json original = ReadJson(file);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double value : {0.0, -1.0, 1e9, nan}) {
      Json changed = original;
      Json& slot = changed[c.use.entry][c.field];
      if (std::isnan(value))
        slot = nan;  // written as null: no JSON number is NaN
      else if (c.integral)
        slot = static_cast<int64_t>(value);
      else
        slot = value;
      std::ofstream(file) << changed.dump();
      const std::string what = c.type + "." + c.field + " = " + (std::isnan(value) ? "NaN" : Json(value).dump()) +
                               " in " + c.use.file + " (" + c.use.level + ")";
      const auto runStart = std::chrono::steady_clock::now();
      Outcome outcome;
      try {
        outcome = PlayChanged(assets, c);
      } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
        continue;
      }
      if (std::getenv("TIDY_SWEEP_VERBOSE"))
        std::cerr << what << ": " << (outcome.refused ? "refused" : "played") << " in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count() << " s "
                  << outcome.message.substr(0, 200) << "\n";
      if (outcome.refused) {
        ++refused;
        EXPECT_NE(outcome.message.find("\"" + c.type + "." + c.field), std::string::npos)
            << what << ": refused without naming the field: " << outcome.message;
      } else {
        ++played;
        EXPECT_TRUE(outcome.message.empty()) << what << ": " << outcome.message;
        EXPECT_LT(ResidentPeakKb(), kMaxResidentKb) << what << ": over 1 GB";
      }
    }
    std::ofstream(file) << original.dump();
  }
  fs::remove_all(assets);
  std::cout << "[ shard " << shard << " ] " << refused << " refused, " << played << " played, "
            << double(std::clock() - started) / CLOCKS_PER_SEC << " s of CPU\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, FieldSweep, ::testing::Range(0, kShards),
                         [](const auto& info) { return "Shard" + std::to_string(info.param); });

// The values found to crash, hang or silently break an island: each is refused naming
// its field, or mended with a warning that names it, and the mended value is the one in
// force.
struct Fault {
  const char* type;
  const char* field;
  Json value;
  Json mended;  // null: refused
  const char* says;
};

class KnownFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CapAddressSpace(); }
};

TEST_F(KnownFaults, AreRefusedOrMendedAtLoadNamingTheField) {
  const Fault faults[] = {
      {"DirtCleaner", "brushAccuracy", 100000000, nullptr, "must be from 2 to 1000"},  // 20 GB of brush points
      {"PoolTweens", "amount", 100000000, nullptr, "must be from 0 to 1000"},
      {"Land", "createDist", 0, nullptr, "must be from 0.01 to 100"},  // tiles laid on tiles, doubling
      {"Land", "createDist", -1, nullptr, "must be from 0.01 to 100"},
      {"CreateZone", "need", 2000000000, nullptr, "must be from 1 to 1000"},         // never completes
      {"DirtCleaner", "clearRange", -1, nullptr, "must be from 0.01 to 50"},         // sweeps nothing
      {"ParticleSystem", "emissionRate", 1e9, nullptr, "must be from 0 to 10000"},   // a frame never ends
      {"GameSounds", "musicVolume", -5, 0, "must be from 0 to 1, got -5; using 0"},  // played 4x louder
      {"GameSounds", "musicVolume", 1e30, 1, "must be from 0 to 1, got 1e+30; using 1"},
      {"IdleMachine", "capacityLevel", 3, 0, "is replaced by the saved \"MachineCapacity\""},
  };
  const auto uses = FirstUses("assets");
  const fs::path assets = CopyAssets(-1);
  for (const Fault& fault : faults) {
    const std::string what = std::string(fault.type) + "." + fault.field + " = " + fault.value.dump();
    SCOPED_TRACE(what);
    const Use& use = uses.at(fault.type);
    const fs::path file = assets / use.file;
    const Json original = ReadJson(file);
    Json changed = original;
    changed[use.entry][fault.field] = fault.value;
    std::ofstream(file) << changed.dump();

    tidy::GameConfig config;
    config.assetsDir = assets;
    config.platform.name = "headless";
    auto engine = tidy::MakeGameEngine(config);
    const std::string named = "field \"" + std::string(fault.type) + "." + fault.field + "\": " + fault.says;
    if (fault.mended.is_null()) {
      try {
        tidy::LoadSceneFileNow(*engine, assets / use.level);
        ADD_FAILURE() << "loaded";
      } catch (const eng::SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
      }
    } else {
      ASSERT_NO_THROW(tidy::LoadSceneFileNow(*engine, assets / use.level));
      EXPECT_TRUE(engine->log().Contains(named, eng::LogLevel::Warning)) << "no warning: " << named;
      // The value in force once the level runs.
      engine->Frame(autoplay_test::kFrame, {});
      const eng::ComponentType* type = engine->registry().Find(fault.type);
      Json now;
      engine->activeScene().ForEachObject(
          [&](eng::GameObject& o) {
            for (auto& c : o.components())
              if (now.is_null() && c->type() == type) now = type->FindField(fault.field)->save(type->self(c.get()));
          },
          true);
      EXPECT_EQ(now, fault.mended);
    }
    std::ofstream(file) << original.dump();
  }
  fs::remove_all(assets);
}

}  // namespace
