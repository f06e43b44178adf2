// Physics: a game step, probe queries in a big level, and a settling pile.
// Aims (native, one core, Release): a step under 0.3 ms, a query under 1 µs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {

struct Level {
  Engine engine;
  PhysicsWorld* world;
  Scene* scene;
  Level() {
    InstallPhysics(engine);
    world = engine.Get<PhysicsWorld>();
    scene = &engine.NewScene();
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(300, 1, 300));
  }
  GameObject* Box(const char* name, Vec3 at, Vec3 size, bool trigger = false) {
    GameObject* o = scene->CreateObject(name);
    o->transform().SetPosition(at);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return o;
  }
  Rigidbody* Piece(Vec3 at, float size) {
    GameObject* o = Box("Piece", at, Vec3(size));
    return o->AddComponent<Rigidbody>();
  }
  Rigidbody* Character(Vec3 at) {
    GameObject* o = scene->CreateObject("Player");
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<Rigidbody>();
    body->freezeRotation = true;
    auto* c = o->AddComponent<CapsuleCollider>();
    c->center = Vec3(0, 1, 0);
    auto* reach = o->AddComponent<SphereCollider>();
    reach->isTrigger = true;
    reach->radius = 1.5f;
    return body;
  }
  Vec3 Random(float half, float y) {
    return Vec3(engine.random().Range(-half, half), y, engine.random().Range(-half, half));
  }
};

// The character runs in circles among 200 pieces lying on the ground and 300 trigger
// volumes (stations, coins, zones) spread over the same 40 x 40 area.
void SetUpGameStep(Level& level, std::vector<Rigidbody*>& pieces, Rigidbody*& player) {
  for (int i = 0; i < 200; ++i) pieces.push_back(level.Piece(level.Random(20, 0.25f), 0.5f));
  for (int i = 0; i < 300; ++i) {
    GameObject* o = level.scene->CreateObject("Coin");
    o->transform().SetPosition(level.Random(20, 0.5f));
    auto* s = o->AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = 0.5f;
  }
  player = level.Character(Vec3(0));
  for (int i = 0; i < 100; ++i) level.world->FixedStep(0.02f);  // let the pieces settle
}

// Static props over 200 x 200 units around the play area, as a big level has.
void AddProps(Level& level, int count) {
  for (int i = 0; i < count; ++i) {
    Vec3 size(level.engine.random().Range(0.3f, 3.0f), level.engine.random().Range(0.5f, 3.0f),
              level.engine.random().Range(0.3f, 3.0f));
    level.Box("Prop", level.Random(100, size.y / 2), size, i % 10 == 0);
  }
}

void RunGameStep(benchmark::State& state, bool wakePieces, int props = 0) {
  Level level;
  AddProps(level, props);
  std::vector<Rigidbody*> pieces;
  Rigidbody* player = nullptr;
  SetUpGameStep(level, pieces, player);
  float angle = 0;
  for (auto _ : state) {
    angle += 0.02f;
    player->SetVelocity(Vec3(std::cos(angle), 0, std::sin(angle)) * 9.0f);
    if (wakePieces)
      for (Rigidbody* p : pieces) p->WakeUp();
    level.world->FixedStep(0.02f);
  }
  state.counters["contacts"] = static_cast<double>(level.world->contactCount());
  state.counters["triggerPairs"] = static_cast<double>(level.world->triggerPairCount());
}

void BM_StepCharacterPiecesTriggers(benchmark::State& state) { RunGameStep(state, false); }
BENCHMARK(BM_StepCharacterPiecesTriggers)->Unit(benchmark::kMicrosecond);

// The same with every piece kept awake (right after a push or an explosion).
void BM_StepCharacterPiecesTriggersAllAwake(benchmark::State& state) { RunGameStep(state, true); }
BENCHMARK(BM_StepCharacterPiecesTriggersAllAwake)->Unit(benchmark::kMicrosecond);

// The first case in a level that also holds 5,000 static colliders.
void BM_StepIn5000ColliderLevel(benchmark::State& state) { RunGameStep(state, false, 5000); }
BENCHMARK(BM_StepIn5000ColliderLevel)->Unit(benchmark::kMicrosecond);

// A spawner's probes: spheres of radius 0.1 at ground level in a level of 5,000 static
// colliders (walls, props, stations and their volumes) over 200 x 200 units.
void BM_SphereQueriesIn5000Colliders(benchmark::State& state) {
  Level level;
  AddProps(level, 4999);
  std::vector<Vec3> probes;
  for (int i = 0; i < 10000; ++i) probes.push_back(level.Random(100, 0.05f));
  Collider* found[16];
  int hits = 0;
  level.world->OverlapSphere(Vec3(0), 0.1f, found);  // the frame's first query syncs
  for (auto _ : state) {
    for (const Vec3& p : probes) hits += level.world->OverlapSphere(p, 0.1f, found);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
  state.counters["perQuery"] = benchmark::Counter(static_cast<double>(state.iterations() * probes.size()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SphereQueriesIn5000Colliders)->Unit(benchmark::kMillisecond);

// 1,000 boxes dropped in loose layers onto the ground, stepped until all are asleep.
void BM_ThousandBodiesSettle(benchmark::State& state) {
  int steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 1000; ++i) {
      int x = i % 20, z = (i / 20) % 20, layer = i / 400;
      bodies.push_back(level->Piece(Vec3(x * 1.2f - 12, 0.5f + layer * 1.1f + (x + z) % 3 * 0.05f, z * 1.2f - 12), 1));
    }
    state.ResumeTiming();
    steps = 0;
    for (bool asleep = false; !asleep && steps < 2000; ++steps) {
      level->world->FixedStep(0.02f);
      asleep = true;
      for (Rigidbody* b : bodies) asleep = asleep && b->IsSleeping();
    }
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_ThousandBodiesSettle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
