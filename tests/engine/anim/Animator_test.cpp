// The animator: parameters drive transitions, states write their tracks on the object
// and its children, untouched channels return to rest, unknown names only warn.
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/anim/AnimModule.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneLoader.h"

using namespace eng;

namespace {

// A character-like controller: idle, walking (bool), a one-shot hit (trigger) that
// returns on its own, and a hidden state on a bool with a cross-fade.
const char* kController = R"({
  "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Feedback", "type": "Trigger"},
                 {"name": "Hide", "type": "Bool"}, {"name": "Pace", "type": "Float", "default": 1}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "loop": true, "length": 1},
    {"name": "Walk", "loop": true, "speedParameter": "Pace", "tracks": [
      {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]]}]},
    {"name": "Hit", "tracks": [
      {"path": "Body", "property": "scale", "keys": [[0, [2, 2, 2]], [0.5, [1, 1, 1]]]},
      {"path": "Body", "property": "color", "keys": [[0, "#ff0000"], [0.5, "#ffffff"]]},
      {"path": "Body/Spark", "property": "active", "keys": [[0, true], [0.4, false]]}]},
    {"name": "Hidden", "tracks": [
      {"path": "Body", "property": "rotation", "keys": [[0, [0, 90, 0]]]},
      {"property": "blendShape", "index": 0, "keys": [[0, 0], [1, 100]]}]}
  ],
  "transitions": [
    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Feedback", "mode": "If"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Hidden", "conditions": [{"parameter": "Hide", "mode": "If"}], "duration": 0.5}
  ]
})";

// Two vectors count as equal when they lie less than 1e-4 apart, which absorbs the rounding that
// builds up over many small steps.
bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }

// A small hierarchy, Character / Body / Spark, named to match the track paths in kController, with
// the animator on the root. The rest values are set before any frame runs. The blue colour and the
// inactive Spark differ from what the Hit state writes at its start, so the tests can tell
// animated values from restored ones.
struct AnimatorTest : ::testing::Test {
  Engine engine;
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  GameObject* spark = nullptr;
  Animator* anim = nullptr;

  void SetUp() override {
    InstallRender(engine);
    InstallAnim(engine);
    Scene& scene = engine.activeScene();
    root = scene.CreateObject("Character");
    body = scene.CreateObject("Body", &root->transform());
    body->transform().SetLocalPosition({0, 0.5f, 0});
    body->AddComponent<MeshRenderer>()->material().color = Color(0, 0, 1);
    spark = scene.CreateObject("Spark", &body->transform());
    spark->SetActive(false);
    // One default blend shape, so that index 0, which the Hidden state's track addresses, exists.
    root->AddComponent<SkinnedMeshRenderer>()->blendShapes = {MeshSpec{}};
    anim = root->AddComponent<Animator>();
    // The controller is assigned to the field directly, without SetController, so the tests also
    // rely on the animator picking it up by itself when it is first used.
    anim->controller = std::make_shared<AnimatorController>(AnimatorController::FromJson(Json::parse(kController)));
  }
  // Advances in steps of dt until the given time is reached. The 1e-4 slack keeps rounding in the
  // summed t from adding a frame: Run(0.1f) is two frames of 0.05. A time that is no multiple of
  // dt is overshot by part of a step.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
  }
  Color BodyColor() { return body->GetComponent<MeshRenderer>()->material().color; }
};

}  // namespace

TEST_F(AnimatorTest, BoolsMoveBetweenStatesAndTracksApplyToChildren) {
  Run(0.1f);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_TRUE(Near(body->transform().localPosition(), {0, 0.5f, 0})) << "idle animates nothing";

  anim->SetBool("Walk", true);
  EXPECT_TRUE(anim->GetBool("Walk"));
  // The transition to Walk has no duration and uses up no time, so the whole 0.25 s counts as time
  // in Walk.
  engine.Frame(0.25f);
  EXPECT_TRUE(anim->IsInState("Walk"));
  // The bob rises from 0 to 1 in 0.5 s, which gives 0.5 here. That is also the rest height, so the
  // check at the top below is what shows that this quarter second was counted.
  EXPECT_TRUE(Near(body->transform().localPosition(), {0, 0.5f, 0})) << "a quarter into the bob";
  anim->SetFloat("Pace", 2);
  // 0.125 s at Pace 2 advances the state by 0.25 s. With the 0.25 s already played, that lands on
  // the key at 0.5 s, where y is 1.
  engine.Frame(0.125f);  // twice as fast: to half-way, the top
  EXPECT_TRUE(Near(body->transform().localPosition(), {0, 1, 0}));

  anim->SetBool("Walk", false);
  // Idle has no tracks and the transition no duration, so a single frame is enough to put Body
  // back at its own height of 0.5.
  engine.Frame(0.05f);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_TRUE(Near(body->transform().localPosition(), {0, 0.5f, 0})) << "back to where it was before walking";
}

TEST_F(AnimatorTest, TriggersFireOnceAndOneShotStatesReturnOnTheirOwn) {
  Run(0.1f);
  anim->SetTrigger("Feedback");
  // At 0.01 s of a 0.5 s ramp the scale is 2 - 0.02 = 1.98 and green is 0.02, hence the loose
  // bounds below.
  engine.Frame(0.01f);
  EXPECT_TRUE(anim->IsInState("Hit"));
  EXPECT_TRUE(spark->activeSelf());
  EXPECT_GT(body->transform().localScale().x, 1.9f);
  EXPECT_GT(BodyColor().r, 0.95f);
  EXPECT_LT(BodyColor().g, 0.1f);

  // 0.01 + 0.24 = 0.25 s, the middle of the 0.5 s ramps: scale goes from 2 to 1 and gives 1.5,
  // green goes from 0 to 1 and gives 0.5.
  engine.Frame(0.24f);  // a quarter second in: half-way through the tracks
  EXPECT_NEAR(body->transform().localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(BodyColor().g, 0.5f, 1e-3f);
  EXPECT_TRUE(anim->IsInState("Hit")) << "the trigger was used up, so Any -> Hit does not restart it";
  EXPECT_LT(anim->normalizedTime(), 0.6f);
  // Any includes Hit itself, so pulling the trigger again during the hit jumps back to its start
  // and the scale returns to 1.98.
  anim->SetTrigger("Feedback");
  engine.Frame(0.01f);
  EXPECT_GT(body->transform().localScale().x, 1.9f) << "a new trigger restarts the hit";

  // With the 0.01 s already played this reaches 0.61 s, beyond Hit's last key at 0.5 s. The
  // transition to Idle has no conditions, so the exit time alone takes it.
  Run(0.6f);
  EXPECT_TRUE(anim->IsInState("Idle")) << "exit time reached";
  EXPECT_FALSE(spark->activeSelf()) << "rest value of the active flag";
  // This is the check that separates rest values from a held last key: Hit ends on white, while
  // its scale track ends on 1 and its Spark track on false, the same as at rest.
  EXPECT_EQ(BodyColor(), Color(0, 0, 1)) << "rest colour";
  EXPECT_TRUE(Near(body->transform().localScale(), {1, 1, 1}));

  anim->SetTrigger("Feedback");
  // The reset comes before the next frame, so the pending trigger is gone by the time transitions
  // are looked at.
  anim->ResetTrigger("Feedback");
  engine.Frame(0.05f);
  EXPECT_TRUE(anim->IsInState("Idle")) << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, CrossFadesBlendAndSpeedScalesTime) {
  Run(0.1f);
  anim->SetBool("Hide", true);
  // The fade to Hidden lasts 0.5 s, so after 0.25 s the rotation is halfway between the rest angle
  // of 0 and the track's 90 degrees, which makes 45.
  engine.Frame(0.25f);  // half of the half-second fade
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_NEAR(body->transform().localEulerAngles().y, 45, 1e-2f);
  auto* skin = root->GetComponent<SkinnedMeshRenderer>();
  // Six frames of 0.05 bring the time since the switch to 0.55 s, just past the end of the fade.
  // Hidden's own time has been running since the fade began, so the blend shape, 0 to 100 over one
  // second, is near 55.
  Run(0.3f);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_NEAR(body->transform().localEulerAngles().y, 90, 1e-2f);
  float before = skin->GetBlendShapeWeight(0);
  EXPECT_GT(before, 40);
  anim->speed = 0;
  Run(0.2f);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), before) << "speed 0 freezes it";
  anim->speed = 2;
  // 0.25 s at speed 2 adds 0.5 s, from 0.55 to about 1.05. That is past the last key at 1 s, and
  // Hidden does not loop, so the weight stays at 100.
  Run(0.25f);
  EXPECT_NEAR(skin->GetBlendShapeWeight(0), 100, 1e-3f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndNeverCrash) {
  anim->SetTrigger("Jump");
  anim->SetTrigger("Jump");
  // Jump has already been reported as a trigger. Asking for it as a bool adds no second warning,
  // which is why three calls with this name count as one below.
  anim->SetBool("Jump", true);
  EXPECT_FALSE(anim->GetBool("Nope"));
  anim->SetBool("Feedback", true);  // a trigger, not a bool
  anim->Play("Dance");
  Run(0.1f);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 4) << "Jump, Nope, Feedback as a bool, Dance";

  GameObject* bare = engine.activeScene().CreateObject("Bare");
  auto* none = bare->AddComponent<Animator>();
  // Without a controller both names are unknown, yet the two calls and the frame that follows add
  // one warning in total, taking the count from 4 to 5.
  none->SetBool("Walk", true);
  none->SetTrigger("Feedback");
  engine.Frame(0.05f);
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 5) << "no controller: one warning";
  EXPECT_EQ(none->currentStateName(), "");
}

TEST_F(AnimatorTest, MissingChildrenWarnAndTheRestStillAnimates) {
  // The rename happens before the first frame, so the names are already gone when the animator
  // looks for its children.
  body->SetName("Torso");  // the tracks' "Body" and "Body/Spark" are gone
  anim->SetBool("Hide", true);
  // 1.5 s covers both the half-second fade and the blend shape's last key at 1 s.
  Run(1.5f);
  EXPECT_TRUE(anim->IsInState("Hidden"));
  EXPECT_TRUE(engine.log().Contains("no child \"Body\"", LogLevel::Warning));
  // Only the Hit state has a track on Body/Spark, and nothing here enters Hit. The warning
  // therefore shows that paths are looked up for states that have not been played, too.
  EXPECT_TRUE(engine.log().Contains("no child \"Body/Spark\"", LogLevel::Warning));
  // This track has no path, so it acts on the animator's own object and is untouched by the
  // missing child.
  EXPECT_NEAR(root->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 100, 1e-3f);
}

TEST_F(AnimatorTest, ControllersLoadFromAssetFilesByPath) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test processes that run at the same time from sharing
  // files.
  fs::path dir = fs::temp_directory_path() / ("tidy-anim-" + std::to_string(::getpid()));
  fs::create_directories(dir / "anim");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the loader opens it.
  std::ofstream(dir / "anim" / "Pulse.json") << R"({"states": [{"name": "Pulse", "loop": true, "tracks": [
      {"property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 2]], [1, [1, 1, 1]]]}]}]})";
  AssetLibrary assets(engine, dir);
  Scene& scene = engine.NewScene("Level");
  scene.BeginBuilding();
  LoadSceneText(scene, R"({"objects": [
      {"name": "A", "components": [{"type": "Animator", "controller": "anim/Pulse.json", "speed": 0.5}]},
      {"name": "B", "components": [{"type": "Animator", "controller": "anim/Pulse.json"}]}]})",
                "level.json", assets);
  scene.EndBuilding();
  auto* a = scene.Find("A")->GetComponent<Animator>();
  auto* b = scene.Find("B")->GetComponent<Animator>();
  // Checked first because two null controllers would also compare equal on the next line.
  ASSERT_TRUE(a->controller);
  EXPECT_EQ(a->controller, b->controller) << "one shared asset";
  // Four steps of 0.125 make exactly 0.5 s. B reaches the key at 0.5 s and scale 2, while A at
  // half speed is at 0.25 s and scale 1.5, so the shared controller holds no playing time.
  Run(0.5f, 0.125f);
  EXPECT_NEAR(scene.Find("A")->transform().localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(scene.Find("B")->transform().localScale().x, 2, 1e-3f);
  fs::remove_all(dir);
}

// Animation files are read within the same limits as the level files: a bad one fails
// the load with a message naming the file and the fault.
TEST_F(AnimatorTest, ABrokenAnimationFileFailsTheLoadNamingTheFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tidy-anim-bad-" + std::to_string(::getpid()));
  fs::create_directories(dir / "anim");
  struct Case {
    const char* file;
    std::string text;
    const char* fault;
  };
  // Each text breaks one rule: a repeated key, 100000 nested arrays against a limit of 128, and a
  // number too large for a double. For the last one the message is only required to give the line.
  const Case cases[] = {
      {"Twice.json", R"({"states": [{"name": "A", "name": "B"}]})", "the key \"name\" is given twice"},
      {"Deep.json", R"({"states": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 128 levels"},
      {"Huge.json", R"({"states": [{"name": "A", "speed": 1e999}]})", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir / "anim" / c.file) << c.text;
    AssetLibrary assets(engine, dir);
    Scene& scene = engine.NewScene("Level");
    scene.BeginBuilding();
    // The file name is spliced into the level text, so the level itself is well formed and the
    // fault lies only in the animation file it refers to.
    const std::string level =
        std::string(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "anim/)") + c.file +
        R"("}]}]})";
    try {
      LoadSceneText(scene, level, "level.json", assets);
      ADD_FAILURE() << "loaded";
    } catch (const SceneLoadError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find((dir / "anim" / c.file).string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
    // Reached after a failed load as well, because the catch falls through to it, so each
    // BeginBuilding is paired before the next case opens a new scene.
    scene.EndBuilding();
  }
  fs::remove_all(dir);
}

namespace {
// A stand-in for an interface element whose registered fields an animation moves.
struct Panel : Component {
  Vec2 anchoredPosition{0, 0};
  bool interactable = true;
  int steps = 0;
  // The names given here are the ones a track uses in its "field" entry. The three fields cover a
  // vector, a flag and a whole number.
  static void Fields(FieldList<Panel>& f) {
    f("anchoredPosition", &Panel::anchoredPosition)("interactable", &Panel::interactable)("steps", &Panel::steps);
  }
};
}  // namespace

TEST(AnimatorFields, RegisteredFieldsOfAnyComponentAnimate) {
  Engine engine;
  InstallAnim(engine);
  // Registered before the first frame, since the tracks find the component by this name.
  engine.registry().Register<Panel>("Panel");
  GameObject* hud = engine.activeScene().CreateObject("Hud");
  GameObject* panelObject = engine.activeScene().CreateObject("Panel", &hud->transform());
  auto* panel = panelObject->AddComponent<Panel>();
  auto* anim = hud->AddComponent<Animator>();
  anim->controller = std::make_shared<AnimatorController>(AnimatorController::FromJson(Json::parse(R"({
    "parameters": [{"name": "Out", "type": "Bool"}],
    "states": [{"name": "In"},
               {"name": "Out", "tracks": [
                 {"path": "Panel", "component": "Panel", "field": "anchoredPosition", "keys": [[0, [0, 0]], [1, [0, -400]]]},
                 {"path": "Panel", "component": "Panel", "field": "interactable", "keys": [[0, false]]},
                 {"path": "Panel", "component": "Panel", "field": "steps", "keys": [[0, 0], [1, 10]]},
                 {"path": "Panel", "component": "Panel", "field": "nothing", "keys": [[0, 1]]}]}],
    "transitions": [{"from": "In", "to": "Out", "conditions": [{"parameter": "Out", "mode": "If"}]},
                    {"from": "Out", "to": "In", "conditions": [{"parameter": "Out", "mode": "IfNot"}]}]})")));
  engine.Frame(0.1f);
  anim->SetBool("Out", true);
  // Four steps of 0.125 make exactly 0.5 s in the Out state: -400 * 0.5 = -200 and 10 * 0.5 = 5.
  // The flag has a single key, so it is false throughout.
  for (int i = 0; i < 4; ++i) engine.Frame(0.125f);
  EXPECT_NEAR(panel->anchoredPosition.y, -200, 1e-3f);
  EXPECT_FALSE(panel->interactable);
  EXPECT_EQ(panel->steps, 5);
  // The unknown field only warns; the other three tracks on the same component have played, as the
  // checks above show.
  EXPECT_TRUE(engine.log().Contains("no field \"nothing\"", LogLevel::Warning));
  anim->SetBool("Out", false);
  // The In state has no tracks and the transition no duration, so one frame restores the values
  // the panel had before Out.
  engine.Frame(0.05f);
  EXPECT_EQ(panel->anchoredPosition, Vec2(0, 0)) << "back to rest";
  EXPECT_TRUE(panel->interactable);
}

TEST(AnimatorController, BadFilesNameTheProblem) {
  struct Case {
    const char* json;
    const char* message;
  };
  // All of these are well-formed JSON, so Json::parse accepts them and the error has to come from
  // FromJson. The message is matched by a fragment, so its other wording may change.
  const Case cases[] = {
      {R"({"states": []})", "needs states"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "wobble", "keys": [[0, 1]]}]}]})", "unknown property"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "scale", "keys": [[0, 1]]}]}]})", "expected 3"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "no state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
          "conditions": [{"parameter": "X"}]}]})",
       "no parameter \"X\""},
      {R"({"parameters": [{"name": "X", "type": "Colour"}], "states": [{"name": "A"}]})", "unknown type"},
  };
  for (const Case& c : cases) {
    try {
      AnimatorController::FromJson(Json::parse(c.json));
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A time that is not a number (a NaN speed from a scene file) must not send the key
// search before the first key; the track holds its first key.
TEST(AnimatorController, ATimeThatIsNotANumberSamplesTheFirstKey) {
  const AnimatorController c = AnimatorController::FromJson(Json::parse(R"({"states": [{"name": "S", "tracks": [
    {"property": "position", "keys": [[0, [1, 2, 3]], [0.5, [4, 5, 6]], [1, [7, 8, 9]]]},
    {"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}]})"));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The values are compared exactly because a held key must come back unblended, for positions and
  // rotations alike.
  for (const AnimTrack& track : c.states[0].tracks) {
    EXPECT_EQ(track.Sample(nan), track.keys.front().value);
    // The second argument must not matter either: 7 lies beyond the end of both tracks, which have
    // three keys and two.
    for (uint32_t key : {0u, 1u, 7u}) EXPECT_EQ(track.Sample(nan, key), track.keys.front().value) << key;
  }
}
