// A build area for the build zones' tests: the game and currency managers, the event
// bus, a build-area manager and zones made in place, each with an art piece (its head
// `headHeight` above its base), a sign, a label and the four scaffold pattern pieces.
// The player standing in a zone is its CanCollect flag; bricks come through GetBrick.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/EventManager.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/CreateComplementary.h"
#include "game/progression/CreateManager.h"
#include "game/progression/CreateZone.h"
#include "tests/support/GameModules.h"

namespace build_test {

using CreateSystem::CreateComplementary;
using CreateSystem::CreateManager;
using CreateSystem::CreateZone;
using eng::GameObject;
using eng::Vec3;
using Quillfern::Managers::EventManager;

inline constexpr float kFrame = 1.0f / 64;  // a binary fraction, so summed frame times stay exact

struct BuildWorld : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  game::CurrencyManager* currency = nullptr;
  CreateManager* manager = nullptr;
  std::vector<float> published;  // StarsPresetnChanged payloads

  BuildWorld() {
    test_support::InstallGameModules(engine);
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    EventManager::StarsPresetnChanged.Subscribe(this, &BuildWorld::Published);
    eng::Scene& level = scene();
    level.BeginBuilding();
    GameObject* managers = level.CreateObject("Managers");
    managers->AddComponent<EventManager>();
    currency = managers->AddComponent<game::CurrencyManager>();
    managers->AddComponent<Quillfern::Managers::GameManager>()->currencyManager = currency;
    manager = level.CreateObject("BuildArea")->AddComponent<CreateManager>();
    manager->height = 5;
  }
  ~BuildWorld() override { EventManager::StarsPresetnChanged.Unsubscribe(this, &BuildWorld::Published); }
  void Published(float present) { published.push_back(present); }

  eng::Scene& scene() { return engine.activeScene(); }

  // A zone at x, made before Begin(); its art's head stands headHeight above the ground.
  CreateZone* Zone(const std::string& name, float x, int need, float headHeight = 5) {
    GameObject* o = scene().CreateObject(name);
    o->transform().SetPosition({x, 0, 0});
    auto* zone = o->AddComponent<CreateZone>();
    zone->need = need;
    GameObject* art = scene().CreateObject("Art", &o->transform());
    GameObject* head = scene().CreateObject("Head", &art->transform());
    head->transform().SetLocalPosition({0, headHeight, 0});
    zone->mainArt = &art->transform();
    zone->artHead = &head->transform();
    zone->needText = scene().CreateObject("Need", &o->transform())->AddComponent<eng::TextLabel>();
    zone->uiObjects.emplace_back(scene().CreateObject("Sign", &o->transform()));
    for (auto* pair : {&zone->woodsA, &zone->woodsB})
      for (int i = 0; i < 2; ++i) pair->emplace_back(scene().CreateObject("Wood", &o->transform()));
    zone->explode = scene().CreateObject("Dust", &o->transform())->AddComponent<eng::ParticleSystem>();
    zone->explode->playOnAwake = false;
    zone->explode->looping = false;
    return zone;
  }
  // Ends building and lets every start-up run.
  void Begin() {
    scene().EndBuilding();
    Run(3 * kFrame);
  }

  void GiveBricks(int n) {
    for (int i = 0; i < n; ++i) EventManager::OnGetBrick();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
  }
  // Frame by frame until done() or `limit` more seconds; whether done() came true.
  template <class F>
  bool RunUntil(F done, float limit = 30) {
    const float end = Now() + limit;
    while (!done() && Now() < end) engine.Frame(kFrame);
    return done();
  }
  float Now() const { return engine.time().time; }
  static std::string Need(const CreateZone& zone) { return zone.needText->text; }
  static float ArtHeight(const CreateZone& zone) { return zone.mainArt->position().y; }
  static int ShownWoods(const CreateZone& zone) {
    int n = 0;
    for (eng::Transform* child : zone.transform().children())
      n += child->gameObject().name() == "Wood" && child->gameObject().activeSelf();
    return n;
  }
};

}  // namespace build_test
