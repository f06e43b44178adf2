// A level for the stations' tests: physics, the bus, a game manager with its settings,
// the real station and token prefabs, and a character made of a kinematic body, a
// trigger sphere and the contact handler. The character moves by teleporting, so the
// physics step reports its contacts as it would for a walk.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/frame/GameManager.h"
#include "game/stations/PlayerCollider.h"

namespace stations_test {

using eng::GameObject;
using eng::Vec3;

inline constexpr float kFrame = 1.0f / 32;  // a binary fraction, so summed frame times stay exact
inline const Vec3 kAway{-40, 0, -40};

struct StationsWorld : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  std::shared_ptr<Quillfern::Utilities::GameSettings> settings = std::make_shared<Quillfern::Utilities::GameSettings>();
  GameObject* player = nullptr;
  game::PlayerCollider* contacts = nullptr;
  std::vector<std::string> raised;  // every event raised, as "Name(payload)"

  StationsWorld() {
    eng::InstallPhysics(engine);
    eng::InstallRender(engine);
    eng::InstallAnim(engine);  // machines on the stations carry animators
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    game::RegisterGameComponents(engine.registry());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    settings->growTrashDelay = {40, 40};
    eng::EventBase::SetTraceSink(
        [this](const std::string& e, const std::string& p) { raised.push_back(e + "(" + p + ")"); });

    eng::Scene& level = scene();
    level.BeginBuilding();
    level.CreateObject("EventManager")->AddComponent<Quillfern::Managers::EventManager>();
    level.CreateObject("GameManager")->AddComponent<Quillfern::Managers::GameManager>()->gameSettings = settings;
    player = level.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(kAway);
    auto* body = player->AddComponent<eng::Rigidbody>();
    body->SetKinematic(true);
    body->useGravity = false;
    auto* volume = player->AddComponent<eng::SphereCollider>();
    volume->isTrigger = true;
    volume->center = {0, 0.5f, 0};
    volume->radius = 0.5f;
    contacts = player->AddComponent<game::PlayerCollider>();
    GameObject* target = level.CreateObject("TokenTarget", &player->transform());
    target->transform().SetLocalPosition({0, 1, 0});
    contacts->trahsesTarget = &target->transform();
    level.EndBuilding();
    Run(kFrame);
    raised.clear();
  }
  ~StationsWorld() override { eng::EventBase::SetTraceSink(nullptr); }

  eng::Scene& scene() { return engine.activeScene(); }
  GameObject* Place(const std::string& prefab, Vec3 at) {
    GameObject* copy = scene().Instantiate(*assets->Prefab("prefabs/stations/" + prefab + ".json"));
    copy->transform().SetPosition(at);
    return copy;
  }
  // A plain trigger box with a tag, for the partners that have no prefab yet.
  GameObject* Volume(const std::string& name, const std::string& tag, Vec3 at) {
    GameObject* o = scene().CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    return o;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
  }
  // Teleports the character and lets a few physics steps see it there.
  void WalkTo(Vec3 at) {
    player->transform().SetPosition(at);
    Run(2 * kFrame);
  }
  float Now() const { return engine.time().time; }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& r : raised) n += r == event;
    return n;
  }
};

}  // namespace stations_test
