// Component lives and the frame order.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {
struct Recorder : Component {
  std::vector<std::string>* out = nullptr;
  std::string id = "r";
  // Entries read id.hook, such as "a.start", so several recorders can share one list. Calls that
  // arrive before out is set are dropped.
  void Say(const std::string& what) {
    if (out) out->push_back(id + "." + what);
  }
  void Awake() override { Say("awake"); }
  void OnEnable() override { Say("enable"); }
  void Start() override { Say("start"); }
  void Update() override { Say("update"); }
  void FixedUpdate() override { Say("fixed"); }
  void LateUpdate() override { Say("late"); }
  void OnDisable() override { Say("disable"); }
  void OnDestroy() override { Say("destroy"); }
};

// Overrides nothing, which makes its hook mask empty.
struct Quiet : Component {};

Recorder* AddRecorder(GameObject* o, std::vector<std::string>& out, std::string id) {
  // Wire the log before the component goes live, as a scene file would.
  o->scene().BeginBuilding();
  auto* r = o->AddComponent<Recorder>();
  r->out = &out;
  r->id = std::move(id);
  // The component goes live here if its object is active, so Awake and OnEnable already find out
  // and id set.
  o->scene().EndBuilding();
  return r;
}
}  // namespace

TEST(Frame, LifeOrderAcrossFrames) {
  std::vector<std::string> out;  // outlives the engine, which disables everything on exit
  Engine engine;
  GameObject* o = engine.activeScene().CreateObject("A");
  AddRecorder(o, out, "a");
  EXPECT_EQ(out, (std::vector<std::string>{"a.awake", "a.enable"}));
  out.clear();
  // The step falls due before the recorder has started, so "a.fixed" is absent here and first
  // appears in the next frame.
  engine.Frame(0.02f);  // exactly one physics step; it comes before Start
  EXPECT_EQ(out, (std::vector<std::string>{"a.start", "a.update", "a.late"}));
  out.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(out, (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));
  out.clear();
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(out, (std::vector<std::string>{"a.disable", "a.enable"}));
  out.clear();
  engine.activeScene().Destroy(o);
  EXPECT_TRUE(out.empty()) << "removal waits for the end of the frame";
  // Other calls may come earlier in this frame, so just the last two entries are compared:
  // disable, then destroy.
  engine.Frame(0.001f);
  EXPECT_EQ(out.back(), "a.destroy");
  EXPECT_EQ(out[out.size() - 2], "a.disable");
}

TEST(Frame, PhysicsStepsFollowGameTime) {
  std::vector<std::string> out;  // outlives the engine, which disables everything on exit
  Engine engine;
  AddRecorder(engine.activeScene().CreateObject("A"), out, "a");
  engine.Frame(0.001f);  // start
  out.clear();
  engine.Frame(0.05f);  // 0.051 s reached: two steps of 0.02
  EXPECT_EQ(std::count(out.begin(), out.end(), "a.fixed"), 2);
  out.clear();
  // 10 s would ask for 500 steps of 0.02 s; the engine runs at most kMaxFixedSteps in a frame.
  engine.Frame(10.0f);  // a stall is bounded
  EXPECT_LE(std::count(out.begin(), out.end(), "a.fixed"), Engine::kMaxFixedSteps);
}

TEST(Frame, InactiveObjectsAndDisabledComponentsDoNotRun) {
  std::vector<std::string> out;  // outlives the engine, which disables everything on exit
  Engine engine;
  GameObject* parent = engine.activeScene().CreateObject("Parent");
  GameObject* child = engine.activeScene().CreateObject("Child", &parent->transform());
  parent->SetActive(false);
  Recorder* r = AddRecorder(child, out, "c");
  EXPECT_TRUE(out.empty()) << "not live: no Awake yet";
  parent->SetActive(true);
  EXPECT_EQ(out, (std::vector<std::string>{"c.awake", "c.enable"}));
  out.clear();
  // Disabled before its first frame, so Start has not run and is still owed after enabling.
  r->SetEnabled(false);
  engine.Frame(0.016f);
  EXPECT_EQ(out, (std::vector<std::string>{"c.disable"}));
  out.clear();
  r->SetEnabled(true);
  // Game time reaches 0.032 s, past the step at 0.02 s, yet "c.fixed" is missing because steps
  // come before Start within a frame.
  engine.Frame(0.016f);
  EXPECT_EQ(out, (std::vector<std::string>{"c.enable", "c.start", "c.update", "c.late"}));
}

// A sign enabled before the camera still lays itself out after the camera has moved.
struct Mover : Component {
  std::vector<std::string>* out = nullptr;
  void LateUpdate() override { out->push_back("camera moves"); }
};
struct Sign : Component {
  std::vector<std::string>* out = nullptr;
  void LateUpdate() override { out->push_back("sign late"); }
  void PreRender() override { out->push_back("sign lays out"); }
};

TEST(Frame, PreRenderComesAfterEveryLateUpdateWhateverTheOrderOfEnabling) {
  std::vector<std::string> out;
  Engine engine;
  GameObject* sign = engine.activeScene().CreateObject("Sign");
  // Setting out after AddComponent is early enough here, since Sign and Mover override just hooks
  // that run inside a frame.
  sign->AddComponent<Sign>()->out = &out;
  GameObject* camera = engine.activeScene().CreateObject("Camera");
  camera->AddComponent<Mover>()->out = &out;
  engine.Frame(0.001f);
  EXPECT_EQ(out, (std::vector<std::string>{"sign late", "camera moves", "sign lays out"}));
  out.clear();
  sign->SetActive(false);
  engine.Frame(0.001f);
  EXPECT_EQ(out, (std::vector<std::string>{"camera moves"})) << "an inactive sign lays out nothing";
  // The mask combines one flag per overridden frame hook; it is checked at compile time, so a
  // wrong mask stops the build.
  static_assert(HooksOf<Sign>() == (kHookLateUpdate | kHookPreRender));
}

TEST(Frame, UpdateListsHoldOnlyTypesThatOverrideThem) {
  static_assert(HooksOf<Quiet>() == 0);
  // Recorder also overrides Awake, Start and others, but the mask covers just the hooks called
  // frame after frame.
  static_assert(HooksOf<Recorder>() == (kHookUpdate | kHookFixedUpdate | kHookLateUpdate));
}

TEST(Frame, RemovedObjectsReadAsMissing) {
  Engine engine;
  Scene& scene = engine.activeScene();
  GameObject* a = scene.CreateObject("A");
  GameObject* child = scene.CreateObject("Child", &a->transform());
  auto* q = child->AddComponent<Quiet>();
  // Two of the three references follow the child, although Destroy names its parent: removal takes
  // the whole subtree. Afterwards the references read as false, while the raw pointers must not be
  // used.
  Ref<GameObject> ra = a;
  Ref<Quiet> rq = q;
  Ref<Transform> rt = &child->transform();
  scene.Destroy(a);
  EXPECT_TRUE(ra && rq && rt) << "still there until the end of the frame";
  engine.Frame(0.016f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rq);
  EXPECT_FALSE(rt);
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST(Frame, SceneLoadDisablesOldSceneAndKeepsPersistentObjects) {
  std::vector<std::string> out;  // outlives the engine, which disables everything on exit
  Engine engine;
  engine.SetSceneList({SceneEntry{"Zero", ""}, SceneEntry{"One", ""}});
  // The builder fills a scene from its list entry, and the recorder takes the entry's name, so log
  // lines show which scene they come from.
  engine.SetSceneBuilder([&](Scene& s, const SceneEntry& e) { AddRecorder(s.CreateObject(e.name), out, e.name); });
  engine.LoadSceneNow(0);
  GameObject* keeper = engine.activeScene().CreateObject("Keeper");
  AddRecorder(keeper, out, "keep");
  engine.DontDestroyOnLoad(keeper);
  engine.Frame(0.016f);
  out.clear();
  // The request is carried out at the end of the next Frame: Zero's recorder is disabled, while
  // the keeper, though made in Zero, logs no disable.
  engine.LoadScene(1);
  EXPECT_EQ(engine.activeSceneIndex(), 0) << "loads wait for the end of the frame";
  engine.Frame(0.016f);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_EQ(engine.activeSceneName(), "One");
  EXPECT_NE(std::find(out.begin(), out.end(), "Zero.disable"), out.end());
  EXPECT_EQ(std::find(out.begin(), out.end(), "keep.disable"), out.end());
  // The list has entries 0 and 1, so 7 is refused and logged at once, without a frame in between.
  engine.LoadScene(7);
  EXPECT_TRUE(engine.log().Contains("Can't load scene 7", LogLevel::Error));
}
