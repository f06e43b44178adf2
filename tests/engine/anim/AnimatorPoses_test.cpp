// The animator's output, bit for bit: a few controllers (loops, cross-fades, triggers,
// exit times, several tracks and children, registered fields) played for thousands of
// uneven frames, every written value folded into a digest at checkpoints. The expected
// digests were recorded from the straightforward animator that samples with a key
// search and std::fmod each frame; a faster animator must write exactly the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace eng;

namespace {

// The spin of the benchmark scene, with a smooth bob and a stepped colour on children.
const char* kSpin = R"({
  "states": [{"name": "Spin", "loop": true, "length": 1, "tracks": [
    {"property": "rotation", "keys": [[0, [0, 0, 0]], [0.25, [40, 90, 0]], [0.5, [0, 180, 0]],
                                      [0.75, [-40, 270, 0]], [1, [0, 360, 0]]]},
    {"path": "Arm", "property": "position", "interpolation": "smooth",
     "keys": [[0, [0, 0, 0]], [0.3, [0, 0.5, 0]], [0.3, [1, 0.5, 0]], [0.9, [0, 0, 0]]]},
    {"path": "Arm/Hand", "property": "color", "interpolation": "step",
     "keys": [[0, "#ff0000"], [0.5, "#00ff00"], [0.8, "#0000ff"]]},
    {"path": "Arm/Hand", "property": "scale", "keys": [[0.2, [1, 1, 1]], [0.6, [1.5, 0.5, 1]]]}]}]})";

// A state machine: bools, a trigger from Any, exit times, a speed parameter, a float
// condition, cross-fades of rotations and colours, a channel one state leaves alone,
// two tracks on one channel, a missing child, an active flag and a blend shape.
const char* kMachine = R"({
  "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Hit", "type": "Trigger"},
                 {"name": "Pace", "type": "Float", "default": 1}, {"name": "Load", "type": "Float"},
                 {"name": "Mode", "type": "Int"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "loop": true, "length": 2, "tracks": [
      {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, -10]], [1, [0, 0, 10]], [2, [0, 0, -10]]]},
      {"path": "Arm/Hand", "property": "color", "keys": [[0, "#8080ff"], [2, "#80ff80"]]}]},
    {"name": "Walk", "loop": true, "speedParameter": "Pace", "tracks": [
      {"property": "position", "keys": [[0, [0, 0, 0]], [0.35, [0, 0.2, 0]], [0.7, [0, 0, 0]]]},
      {"path": "Arm", "property": "rotation", "keys": [[0, [60, 0, 0]], [0.35, [-60, 30, 0]], [0.7, [60, 0, 0]]]},
      {"path": "Arm", "property": "rotation", "keys": [[0, [20, 0, 0]], [0.7, [-20, 0, 0]]]},
      {"path": "Gone", "property": "scale", "keys": [[0, [2, 2, 2]]]}]},
    {"name": "Hit", "speed": 1.5, "tracks": [
      {"property": "scale", "interpolation": "smooth", "keys": [[0, [1.4, 0.7, 1.4]], [0.4, [1, 1, 1]]]},
      {"path": "Arm/Hand", "property": "color", "keys": [[0, "#ffffff"], [0.3, "#ff2020"]]},
      {"path": "Arm/Spark", "property": "active", "keys": [[0, true], [0.25, false]]},
      {"property": "blendShape", "index": 0, "keys": [[0, 100], [0.4, 0]]}]},
    {"name": "Heavy", "length": 1.2, "tracks": [
      {"path": "Arm", "property": "rotation", "keys": [[0, [0, 170, 0]], [1, [0, -170, 0]]]},
      {"path": "Arm", "component": "Dial", "field": "needle", "keys": [[0, [0, 0]], [1, [3, -4]]]},
      {"path": "Arm", "component": "Dial", "field": "ticks", "keys": [[0, 0], [1.2, 12]]}]}
  ],
  "transitions": [
    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}], "duration": 0.05},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}], "duration": 0.2},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}], "duration": 0.3},
    {"from": "Hit", "to": "Idle", "exitTime": 0.9, "duration": 0.15},
    {"from": "Idle", "to": "Heavy", "conditions": [{"parameter": "Load", "mode": "Greater", "threshold": 0.5},
                                                   {"parameter": "Mode", "mode": "NotEqual", "threshold": 2}]},
    {"from": "Heavy", "to": "Idle", "exitTime": 1.5, "duration": 0.4}
  ]
})";

// A registered component whose fields a track moves.
struct Dial : Component {
  Vec2 needle{0, 0};
  int ticks = 0;
  static void Fields(FieldList<Dial>& f) { f("needle", &Dial::needle)("ticks", &Dial::ticks); }
};

// FNV-1a over the bit patterns of everything an animator can write.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(uint32_t v) {
    for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 255)) * 1099511628211ull;
  }
  void Add(float v) { Add(std::bit_cast<uint32_t>(v)); }
  void Add(Vec3 v) {
    for (int i = 0; i < 3; ++i) Add(v[i]);
  }
  void Add(Quat q) { Add(q.x), Add(q.y), Add(q.z), Add(q.w); }
  void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
};

struct Rig {
  GameObject* root;
  std::vector<GameObject*> parts;
  Animator* animator;
};

struct PosesTest : ::testing::Test {
  Engine engine;
  std::vector<Rig> rigs;

  void SetUp() override {
    InstallRender(engine);
    InstallAnim(engine);
    engine.registry().Register<Dial>("Dial");
  }

  Rig& AddRig(const std::shared_ptr<AnimatorController>& controller, float speed, Vec3 at) {
    Scene& scene = engine.activeScene();
    GameObject* root = scene.CreateObject("Rig");
    root->transform().SetLocalPosition(at);
    root->AddComponent<SkinnedMeshRenderer>()->blendShapes = {MeshSpec{}};
    GameObject* arm = scene.CreateObject("Arm", &root->transform());
    arm->transform().SetLocalPosition({0.5f, 1, 0});
    arm->AddComponent<Dial>();
    GameObject* hand = scene.CreateObject("Hand", &arm->transform());
    hand->AddComponent<MeshRenderer>()->material().color = Color(0.2f, 0.3f, 0.4f);
    GameObject* spark = scene.CreateObject("Spark", &arm->transform());
    spark->SetActive(false);
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(controller);
    animator->speed = speed;
    rigs.push_back({root, {root, arm, hand, spark}, animator});
    return rigs.back();
  }

  void Fold(Digest& d) const {
    for (const Rig& r : rigs) {
      for (GameObject* o : r.parts) {
        d.Add(o->transform().localPosition());
        d.Add(o->transform().localRotation());
        d.Add(o->transform().localScale());
        d.Add(o->activeSelf() ? 1u : 0u);
        if (auto* m = o->GetComponent<MeshRenderer>()) d.Add(m->material().color);
        if (auto* dial = o->GetComponent<Dial>()) d.Add(Vec3(dial->needle, static_cast<float>(dial->ticks)));
      }
      d.Add(r.root->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0));
      d.Add(r.animator->normalizedTime());
      d.Add(r.animator->isInTransition() ? 1u : 0u);
      for (char ch : r.animator->currentStateName()) d.Add(static_cast<uint32_t>(ch));
    }
  }

  // Plays `frames` uneven frames (some of none, some long), calling script(frame)
  // before each, and returns the digest at every 250th frame.
  template <class Script>
  std::vector<uint64_t> Play(int frames, Script script) {
    std::vector<uint64_t> checkpoints;
    Digest d;
    for (int i = 0; i < frames; ++i) {
      script(i);
      float dt = static_cast<float>(1 + (i * 7919) % 13) / 240;
      if (i % 97 == 0) dt = 0;
      if (i % 211 == 5) dt = 0.25f;
      engine.Frame(dt);
      Fold(d);
      if ((i + 1) % 250 == 0) checkpoints.push_back(d.h);
    }
    return checkpoints;
  }
};

std::string Table(const std::vector<uint64_t>& v) {
  std::string s;
  for (uint64_t x : v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%016llxull, ", static_cast<unsigned long long>(x));
    s += buf;
  }
  return s;
}

void ExpectSame(const std::vector<uint64_t>& got, const std::vector<uint64_t>& expected) {
  ASSERT_EQ(got.size(), expected.size()) << "now: " << Table(got);
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != expected[i]) {
      ADD_FAILURE() << "the poses first differ before frame " << (i + 1) * 250 << "; now: " << Table(got);
      return;
    }
}

std::shared_ptr<AnimatorController> Controller(const char* json) {
  return std::make_shared<AnimatorController>(AnimatorController::FromJson(Json::parse(json)));
}

}  // namespace

// Loops at many speeds share one controller: slow, fast enough that the loop's time is
// folded back after a thousand laps, backwards, and stopped.
TEST_F(PosesTest, LoopsSharingAControllerWriteTheRecordedPoses) {
  auto spin = Controller(kSpin);
  const float speeds[] = {1, 0.37f, 2.9f, 61, -0.5f, 0};
  for (size_t i = 0; i < std::size(speeds); ++i) AddRig(spin, speeds[i], Vec3(static_cast<float>(i), 0, 0));
  const std::vector<uint64_t> expected = {
      0xff8f6c54dc15add5ull, 0x5b655d7850aa2edfull, 0x49e852f138fa595full, 0x3fa7e7148085ecedull,
      0x435f33270af4bd28ull, 0xea77e309920d69deull, 0xca1d7916253d69b3ull, 0x6e2ac5c5c6d4672full,
      0x531c6d090f6e8d7bull, 0xf894e789eafd4fd5ull, 0x5217af061734899full, 0x71d6082a99ba4212ull,
  };
  ExpectSame(Play(3000, [](int) {}), expected);
}

// A state machine driven through all its transitions, over and over, with the speeds
// changing as it goes.
TEST_F(PosesTest, StateMachinesWriteTheRecordedPoses) {
  auto machine = Controller(kMachine);
  Animator* a = AddRig(machine, 1, {0, 0, 0}).animator;
  Animator* b = AddRig(machine, 1.7f, {2, 0, 0}).animator;
  auto script = [&](int i) {
    for (Animator* x : {a, b}) {
      const int k = (x == a ? i : i + 37) % 400;
      if (k == 20) x->SetBool("Walk", true);
      if (k == 60) x->SetFloat("Pace", 2.5f);
      if (k == 90) x->SetTrigger("Hit");
      if (k == 95) x->SetTrigger("Hit");  // restarts the hit
      if (k == 150) x->SetBool("Walk", false);
      if (k == 151) x->SetFloat("Pace", 1);
      if (k == 200) x->SetFloat("Load", 0.8f);
      if (k == 230) x->SetTrigger("Hit");  // cuts the heavy state short
      if (k == 260) x->SetFloat("Load", 0);
      if (k == 300) x->SetInteger("Mode", 2);
      if (k == 301) x->SetFloat("Load", 1);  // blocked by the mode
      if (k == 340) x->SetInteger("Mode", 0);
      if (k == 380) x->SetFloat("Load", 0);
    }
    if (i == 1111) b->Play("Walk", 0.5f);
    if (i == 1500) a->speed = 0.25f;
    if (i == 2222) b->SetController(machine);  // starts over
  };
  const std::vector<uint64_t> expected = {
      0x5ce222de347bfa5dull, 0x8b75caf4c9da1b96ull, 0x9ed3d47a22b18397ull, 0xdca0bf8cc25cc327ull,
      0x3297e127e21918efull, 0xc10475bf2d334799ull, 0x51c6cdbcdf07fcbaull, 0x3503233c482ace81ull,
      0x36b2d55c4235d850ull, 0x959c17a507a70896ull, 0xa6e7fcd0581d4885ull, 0xbb0b37171c95d842ull,
  };
  ExpectSame(Play(3000, script), expected);
}

// A loop remembers where its lap began; a jump into another loop of another length must
// not measure from there.
TEST_F(PosesTest, AJumpIntoAnotherLoopSamplesFromItsOwnLaps) {
  Animator* a = AddRig(Controller(R"({"states": [
    {"name": "Short", "loop": true, "length": 0.7, "tracks": [
      {"property": "position", "keys": [[0, [0, 0, 0]], [0.7, [0, 7, 0]]]}]},
    {"name": "Long", "loop": true, "length": 2, "tracks": [
      {"property": "position", "keys": [[0, [0, 0, 0]], [2, [2, 0, 0]]]}]}]})"),
                       1, {0, 0, 0})
                    .animator;
  for (int i = 0; i < 4; ++i) a->Step(0.25f);  // into the second lap of Short
  a->Play("Long", 0.5f);
  a->Step(0);
  EXPECT_EQ(a->transform().localPosition(), Vec3(1, 0, 0));
  a->Step(1.5f);
  EXPECT_EQ(a->transform().localPosition(), Vec3(0.5f, 0, 0)) << "a lap on";
}
