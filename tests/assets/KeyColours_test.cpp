// Stations, pads and gates that meet on an island are told apart by more than their hue:
// their key colours (a station's pad ring, a gate's planks) stay apart for a player with
// normal vision and for one with deuteranopia, protanopia or tritanopia, simulated with
// the matrices of Machado, Oliveira and Fernandes (2009, severity 1, on linear RGB) and
// measured as a CIELAB distance; and every kind of station has a shape of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneLoader.h"
#include "game/progression/GateSystem.h"
#include "game/stations/LockStation.h"
#include "game/stations/Station.h"
#include "tests/support/GameModules.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
  const char* name;
  Matrix m;
};
constexpr Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};
// Two key colours closer than this (CIE 1976) read as one at a glance on a small pad.
constexpr double kApart = 15;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

std::array<double, 3> Lab(eng::Color c, const Matrix& m) {
  const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
  double rgb[3];
  for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Apart(eng::Color a, eng::Color b, const Matrix& m) {
  const auto p = Lab(a, m), q = Lab(b, m);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// One kind of thing a player walks up to, as its prefab builds it.
struct Kind {
  std::string prefab;
  bool gate = false;
  eng::Color key;
  std::multiset<std::string> shape;  // the meshes of what stands on or behind the pad
};

void Meshes(eng::GameObject& object, std::multiset<std::string>& out) {
  static const std::set<std::string> kPadAndSign = {"Floor", "Border", "TipPanel", "Plate"};
  if (kPadAndSign.contains(object.name())) return;
  if (object.GetComponent<eng::MeshRenderer>()) out.insert(object.name());
  for (eng::Transform* child : object.transform().children()) Meshes(child->gameObject(), out);
}

eng::Color MeshColour(eng::GameObject* object) {
  auto* mesh = object ? object->GetComponent<eng::MeshRenderer>() : nullptr;
  EXPECT_NE(mesh, nullptr);
  return mesh ? static_cast<const eng::MeshRenderer*>(mesh)->material().color : eng::Color::Black();
}

struct Islands : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  std::map<std::string, Kind> kinds;  // by prefab path

  void SetUp() override {
    test_support::InstallGameModules(engine);
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
  }

  // The station or gate the prefab makes, or nothing for any other prefab.
  const Kind* KindOf(const std::string& prefab) {
    if (auto it = kinds.find(prefab); it != kinds.end()) return it->second.prefab.empty() ? nullptr : &it->second;
    Kind& kind = kinds[prefab];
    const std::string name = "Kind" + std::to_string(kinds.size());
    const std::string scene = R"({"objects": [{"prefab": ")" + prefab + R"(", "name": ")" + name + R"("}]})";
    eng::LoadSceneText(engine.activeScene(), scene, prefab, *assets);
    eng::GameObject* it = engine.activeScene().Find(name);
    if (!it) return nullptr;
    if (it->GetComponent<game::GateSystem>() && it->transform().Find("Intact/Plank1")) {
      kind = {prefab, true, MeshColour(&it->transform().Find("Intact/Plank1")->gameObject()), {}};
    } else if ((it->GetComponent<game::Station>() || it->GetComponent<game::LockStation>()) &&
               it->transform().Find("Border")) {
      kind = {prefab, false, MeshColour(&it->transform().Find("Border")->gameObject()), {}};
      Meshes(*it, kind.shape);
    }
    return kind.prefab.empty() ? nullptr : &kind;
  }

  // The stations and gates placed on an island.
  std::vector<const Kind*> On(const eng::SceneEntry& island) {
    std::set<std::string> prefabs;
    const eng::Json scene = eng::ParseJsonText(eng::ReadTextFile("assets/" + island.path, island.path), island.path);
    for (const auto& object : scene["objects"]) {
      auto prefab = object.find("prefab");
      if (prefab != object.end() && prefab->is_string()) prefabs.insert(prefab->get<std::string>());
    }
    std::vector<const Kind*> out;
    for (const std::string& prefab : prefabs)
      if (const Kind* kind = KindOf(prefab)) out.push_back(kind);
    return out;
  }
};

TEST_F(Islands, KeyColoursOfStationsAndOfGatesStayApartUnderEachColourBlindness) {
  int pairs = 0;
  for (const eng::SceneEntry& island : eng::LoadSceneList("assets/scenes.json")) {
    SCOPED_TRACE(island.name);
    const std::vector<const Kind*> met = On(island);
    for (size_t i = 0; i < met.size(); ++i)
      for (size_t j = i + 1; j < met.size(); ++j) {
        if (met[i]->gate != met[j]->gate) continue;  // a gate and a pad differ in shape
        ++pairs;
        for (const Vision& vision : kVisions)
          EXPECT_GE(Apart(met[i]->key, met[j]->key, vision.m), kApart)
              << met[i]->prefab << " and " << met[j]->prefab << " under " << vision.name;
      }
  }
  EXPECT_GT(pairs, 20) << "the islands' stations and gates were found";
}

TEST_F(Islands, EveryKindOfStationHasAShapeOfItsOwn) {
  for (const eng::SceneEntry& island : eng::LoadSceneList("assets/scenes.json")) On(island);
  std::map<std::multiset<std::string>, std::string> byShape;
  int stations = 0;
  for (const auto& [prefab, kind] : kinds) {
    if (kind.prefab.empty() || kind.gate) continue;
    ++stations;
    EXPECT_FALSE(kind.shape.empty()) << prefab << " is a bare pad";
    auto [at, fresh] = byShape.emplace(kind.shape, prefab);
    EXPECT_TRUE(fresh) << prefab << " looks like " << at->second << " but for its colour";
  }
  EXPECT_GE(stations, 6);
}

}  // namespace
