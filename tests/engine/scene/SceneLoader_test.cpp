// Scene and prefab files: building, references, prefab instances, template copies,
// shared assets, dumps and the scene list.
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "SceneTestTypes.h"
#include "engine/scene/SceneDump.h"

using namespace scenetest;

namespace {

// Float values may differ in the last bits after a trip through Euler angles.
bool NearlyEqual(const Json& a, const Json& b) {
  // Numbers are compared before the types, so an integer 2 in one document equals a float 2.0 in
  // the other. The tolerance is absolute: 2 and 2.00005 match, 2 and 2.001 do not.
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
  // Equal sizes let the object branch below walk only the keys of a: with the same count and every
  // key of a found in b, b can have no extra ones. It also keeps the array loop from reading past
  // the end of b.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!NearlyEqual(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // The contains check must come first, because indexing a const object with a key it lacks is
    // not allowed.
    for (auto& [key, value] : a.items())
      if (!b.contains(key) || !NearlyEqual(value, b[key])) return false;
    return true;
  }
  // Texts, booleans and nulls get here and must match exactly.
  return a == b;
}

// Shared by the build test and the dump test. Its references point down the tree (Base to Hand),
// up it (Hand to Base) and to a later root (Base to Other), so they cannot all be resolved while
// objects are still being created. The enum is written once as a name and once as a number, and
// scale once as a single number and once as three.
const char* kSmallScene = R"({"objects": [
  {"name": "Base", "tag": "Home",
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
   "components": [
     {"type": "Mover", "speed": 2.5, "laps": 3, "loop": true, "label": "base", "offset": [0, 1, 0],
      "tint": "#ff8000", "ease": {"linear": [0, 0, 1, 1]},
      "fade": {"colors": [[0, "#ffffff"], [1, "#000000"]], "alphas": [[0, 1], [1, 0]]},
      "mode": "Run", "steps": [1, 2, 3], "stats": {"hp": 40},
      "target": {"ref": "Base/Arm/Hand"}, "pivot": {"ref": "Base/Arm"}, "peer": {"ref": "Other"}},
     {"type": "Probe", "enabled": false}],
   "children": [
     {"name": "Arm", "transform": {"scale": [1, 2, 3]},
      "children": [{"name": "Hand", "active": false, "components": [{"type": "Mover", "target": {"ref": "Base"}}]}]}
   ]},
  {"name": "Other", "components": [{"type": "Mover", "mode": 1}]}
]})";

TEST(SceneLoader, BuildsObjectsComponentsChildrenAndReferences) {
  Fixture f;
  Scene& scene = f.Load(kSmallScene);
  ASSERT_EQ(scene.roots().size(), 2u);
  GameObject* base = scene.Find("Base");
  GameObject* hand = scene.Find("Base/Arm/Hand");
  // The lookup by path has to find Hand although the file makes it inactive.
  ASSERT_TRUE(base && hand);
  EXPECT_EQ(base->tag(), "Home");
  EXPECT_TRUE(Approximately(base->transform().position(), Vec3(1, 2, 3)));
  // A turn of 90 degrees about y takes the forward axis from +z to +x.
  EXPECT_TRUE(Approximately(base->transform().forward(), Vec3(1, 0, 0)));
  // A single number for scale fills all three axes.
  EXPECT_TRUE(Approximately(base->transform().localScale(), Vec3(2)));
  EXPECT_TRUE(Approximately(scene.Find("Base/Arm")->transform().localScale(), Vec3(1, 2, 3)));
  EXPECT_FALSE(hand->activeSelf());

  auto* m = base->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(m->speed, 2.5f);
  EXPECT_EQ(m->laps, 3);
  EXPECT_TRUE(m->loop);
  EXPECT_EQ(m->label, "base");
  // The green byte of "#ff8000" is hex 80, which is 128 of 255.
  EXPECT_FLOAT_EQ(m->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(m->ease.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(m->mode, Mode::Run);
  EXPECT_EQ(m->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m->stats.hp, 40);
  EXPECT_EQ(m->target.get(), hand);
  // The field's type decides what a path resolves to. "Base/Arm" gives the object's Transform
  // here, "Other" gives the Mover on that object in the next line, and a GameObject field gets the
  // object itself.
  EXPECT_EQ(m->pivot.get(), &scene.Find("Base/Arm")->transform());
  EXPECT_EQ(m->peer.get(), f.Get<Mover>("Other"));
  EXPECT_EQ(hand->GetComponent<Mover>()->target.get(), base);
  EXPECT_FALSE(base->GetComponent<Probe>()->enabled());
  // The number 1 in the file is the second enumerator, counted from zero.
  EXPECT_EQ(f.Get<Mover>("Other")->mode, Mode::Walk);
}

TEST(SceneLoader, NothingRunsBeforeTheWholeFileIsBuiltAndResolved) {
  Fixture f;
  f.Load(R"({"objects": [
    {"name": "First", "components": [{"type": "Probe", "target": {"ref": "Last"}}]},
    {"name": "Last"}]})");
  // The fixture zeroes both counters and the scene has one Probe, so each must be exactly 1. Had
  // Awake run as soon as First was built, Last would not exist yet and sawTarget would have stayed
  // 0.
  EXPECT_EQ(Probe::awakened, 1);
  EXPECT_EQ(Probe::sawTarget, 1) << "the reference to a later object was resolved before Awake";
}

TEST(SceneLoader, DumpLoadsBackToTheSameScene) {
  Fixture f;
  Json first = DumpScene(f.Load(kSmallScene));
  // Get searches the active scene, so the reference check below also relies on NewScene having
  // made this one active.
  Scene& again = f.engine.NewScene("Again");
  LoadSceneText(again, first.dump(), "dump.json", f.assets);
  Json second = DumpScene(again);
  EXPECT_TRUE(NearlyEqual(first, second)) << first.dump(1) << "\n---\n" << second.dump(1);
  EXPECT_EQ(f.Get<Mover>("Base")->target.get(), again.Find("Base/Arm/Hand")) << "references point into the new scene";
  // Component 1 of Base is the Probe, switched off in the source text; a value that differs from
  // the default has to survive the dump.
  EXPECT_EQ(first["objects"][0]["components"][1]["enabled"], false);
  EXPECT_FALSE(first["objects"][1].contains("transform")) << "defaults are left out";
}

TEST(SceneLoader, PrefabInstanceWithOverridesAndReferencesIntoItsCopy) {
  Fixture f;
  // Overrides are keyed by the path inside the instance, with "." for its root, then by component
  // type, then by field. Player comes before the gate and still refers to an object that exists
  // only once the prefab has been copied. The second instance has no overrides, so it shows
  // whether the first one's values leak.
  Scene& scene = f.Load(R"({"objects": [
    {"name": "Player", "components": [{"type": "Mover", "target": {"ref": "North/Door/Hinge"}}]},
    {"prefab": "prefabs/Gate.json", "name": "North", "transform": {"position": [0, 0, 10]},
     "overrides": {".": {"Mover": {"speed": 3}},
                   "Door/Hinge": {"Mover": {"laps": 2, "target": {"ref": "Player"}}}},
     "children": [{"name": "Sign", "components": [{"type": "Mover", "target": {"ref": "North/Door"}}]}]},
    {"prefab": "prefabs/Gate.json", "tag": "South"}
  ]})");
  GameObject* north = scene.Find("North");
  GameObject* door = scene.Find("North/Door");
  GameObject* hinge = scene.Find("North/Door/Hinge");
  ASSERT_TRUE(north && door && hinge && scene.Find("North/Sign"));
  EXPECT_EQ(north->tag(), "Gate") << "kept from the template";
  EXPECT_TRUE(Approximately(north->transform().position(), Vec3(0, 0, 10)));
  // The door's world position follows the root moved by the instance: (0, 0, 10) plus one unit up
  // gives (0, 1, 10).
  EXPECT_TRUE(Approximately(door->transform().position(), Vec3(0, 1, 10)));

  auto* root = north->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(root->speed, 3) << "overridden";
  EXPECT_EQ(root->label, "gate") << "kept from the template";
  EXPECT_EQ(root->target.get(), door) << "the template's reference points into the copy";
  EXPECT_EQ(door->GetComponent<Mover>()->peer.get(), root);
  EXPECT_EQ(hinge->GetComponent<Mover>()->pivot.get(), &hinge->transform());
  EXPECT_EQ(hinge->GetComponent<Mover>()->laps, 2);
  // A path written in an override is looked up in the scene, so it can leave the instance, unlike
  // the template's own references above.
  EXPECT_EQ(hinge->GetComponent<Mover>()->target.get(), scene.Find("Player"));
  EXPECT_EQ(f.Get<Mover>("Player")->target.get(), hinge);
  EXPECT_EQ(f.Get<Mover>("North/Sign")->target.get(), door);

  GameObject* south = scene.Find("Gate");
  ASSERT_TRUE(south) << "an unnamed instance takes the template's name";
  EXPECT_EQ(south->tag(), "South");
  // The first instance has speed 3 at this point; 1 shows that the override stayed with that
  // instance.
  EXPECT_FLOAT_EQ(south->GetComponent<Mover>()->speed, 1);
  ASSERT_TRUE(south->transform().Find("Door"));
  // Found through south's own transform, so a reference that led to north's door or to the
  // template's would fail here.
  EXPECT_EQ(south->GetComponent<Mover>()->target.get(), &south->transform().Find("Door")->gameObject());

  GameObject* tpl = f.assets.Prefab("prefabs/Gate.json");
  // Two instances were built, yet the templates scene holds one root, so the second reused the
  // loaded template.
  EXPECT_EQ(f.assets.templates().roots().size(), 1u) << "the prefab is read once";
  EXPECT_FLOAT_EQ(tpl->GetComponent<Mover>()->speed, 1) << "overrides leave the template alone";
  EXPECT_EQ(&tpl->GetComponent<Mover>()->target->scene(), &f.assets.templates());
}

TEST(SceneLoader, TemplateReferencesCopyWithRemappedReferences) {
  Fixture f;
  // The override names only count, so piece must still come from the prefab file.
  Scene& scene =
      f.Load(R"({"objects": [{"prefab": "prefabs/Field.json", "overrides": {".": {"Spawner": {"count": 2}}}}]})");
  auto* spawner = f.Get<Spawner>("Field");
  ASSERT_TRUE(spawner && spawner->piece);
  EXPECT_EQ(spawner->count, 2);
  GameObject& tpl = *spawner->piece;
  EXPECT_EQ(&tpl.scene(), &f.assets.templates()) << "refers to the template, not a copy";
  // The template's own reference has to lead to its own Visual child; this is the starting point
  // for the remapping checked on the copy.
  EXPECT_EQ(tpl.GetComponent<Mover>()->pivot.get(), tpl.transform().Find("Visual"));

  GameObject* copy = scene.Instantiate(tpl, Vec3(5, 0, 0), Identity());
  auto* mover = copy->GetComponent<Mover>();
  EXPECT_EQ(mover->pivot.get(), copy->transform().Find("Visual")) << "points into the copy";
  // This compares shared pointers, so two equal but separate Settings would fail.
  EXPECT_EQ(mover->settings, tpl.GetComponent<Mover>()->settings) << "assets are shared";
  // The 3 comes from the asset file; a default-built Settings would give 1.
  EXPECT_EQ(mover->settings->goldPerCoin, 3);

  f.Load(
      R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "piece": {"prefab": "prefabs/Splitter.json"}}]}]})");
  // A piece given as a prefab refers to the template itself, so nothing of Splitter has been
  // copied into the scene until the Instantiate below.
  GameObject* splitter = f.Get<Spawner>("S")->piece.get();
  EXPECT_EQ(splitter->GetComponent<Spawner>()->piece.get(), splitter) << "a prefab that names itself";
  GameObject* split = scene.Instantiate(*splitter);
  EXPECT_EQ(split->GetComponent<Spawner>()->piece.get(), split) << "and so does each copy";
}

TEST(SceneLoader, AssetFilesAreReadOncePerPathAndMayBeInline) {
  Fixture f;
  f.Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Mover", "settings": "settings/Game.json"}]},
    {"name": "B", "components": [{"type": "Mover", "settings": "settings/./Game.json"}]},
    {"name": "C", "components": [{"type": "Mover", "settings": {"goldPerCoin": 7}}]}]})");
  auto a = f.Get<Mover>("A")->settings;
  ASSERT_TRUE(a);
  // The "./" drops out of B's path, so both spellings lead to one file and one shared object. The
  // check is on the pointers, not on the contents.
  EXPECT_EQ(a, f.Get<Mover>("B")->settings);
  EXPECT_EQ(a->goldPerCoin, 3);
  EXPECT_FLOAT_EQ(a->price.Evaluate(5), 60);
  EXPECT_EQ(f.Get<Mover>("C")->settings->goldPerCoin, 7);
}

TEST(SceneLoader, CheckedPathsStayInsideTheAssetsFolder) {
  struct Case {
    const char* path;
    const char* result;  // the plain path, or a fragment of the error
  };
  // In the second case "." is dropped and "x/.." cancels out, which leaves prefabs/Piece.json.
  // "prefabs/.." cancels out to nothing and is refused as the folder itself, while one more ".."
  // climbs above it.
  const Case cases[] = {
      {"prefabs/Piece.json", "prefabs/Piece.json"},
      {"prefabs/./x/../Piece.json", "prefabs/Piece.json"},
      {"../secret.json", "leaves the assets folder"},
      {"prefabs/../../secret.json", "leaves the assets folder"},
      {"/etc/passwd", "is absolute"},
      {"", "empty"},
      {"prefabs/..", "the assets folder itself"},
  };
  // A returned path and an error message both end up in got, so one search covers the good and the
  // bad cases.
  for (auto& c : cases) {
    std::string got;
    try {
      got = AssetLibrary::CheckedPath(c.path);
    } catch (const SceneLoadError& e) {
      got = e.what();
    }
    EXPECT_NE(got.find(c.result), std::string::npos) << c.path << " -> " << got;
  }
}

TEST(SceneList, LoadsAndDrivesEngineSceneLoads) {
  Fixture f;
  f.engine.SetSceneList(LoadSceneList(DataDir() / "scenes.json"));
  ASSERT_EQ(f.engine.sceneCount(), 2);
  EXPECT_EQ(f.engine.sceneList()[1].path, "scenes/Level1.json");
  // Installed before the first load, as this is what connects the engine's scene loads with the
  // asset library.
  InstallSceneBuilder(f.engine, f.assets);

  f.engine.LoadSceneNow(0);
  EXPECT_EQ(f.engine.activeSceneName(), "Startup");
  // The fixture set the counter to zero, so the Startup scene must have woken one Probe whose
  // reference was resolved.
  EXPECT_EQ(Probe::sawTarget, 1);
  f.engine.LoadScene("Level1");
  // LoadScene is followed by a frame before its result is checked, whereas LoadSceneNow above has
  // finished when it returns.
  f.engine.Frame(1 / 60.0f);
  EXPECT_EQ(f.engine.activeSceneIndex(), 1);
  auto* player = f.Get<Mover>("Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->target.get(), f.engine.activeScene().Find("NorthGate/Door"));
  EXPECT_EQ(f.Get<Spawner>("Field")->count, 9);
}

TEST(SceneList, BadListsAreClearErrors) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The last text is cut off after 12 characters, so the parse error is expected at column 13,
  // just past its end. The other cases name the faulty field by its path, with entries counted
  // from 0.
  const Case cases[] = {
      {R"([])", "expected {\"scenes\""},
      {R"({"scenes": []})", "no scenes"},
      {R"({"scenes": [{"name": "A"}]})", "field \"scenes[0].path\": expected a text"},
      {R"({"scenes": [{"name": 3, "path": "a.json"}]})", "field \"scenes[0].name\""},
      {R"({"scenes": [{"name": "A", "path": "a.json", "extra": 1}]})", "scenes[0].extra\": unknown key"},
      {R"({"scenes": [{"name": "A", "path": "a.json"}, {"name": "A", "path": "b.json"}]})",
       "scenes[1].name\": \"A\" is listed twice"},
      {R"({"scenes": [{"name": "A", "path": "../../a.json"}]})",
       "scenes[0].path\": asset path \"../../a.json\" leaves"},
      {R"({"scenes": [)", "line 1, column 13"},
  };
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  auto file = std::filesystem::temp_directory_path() / ("tidy-scenes-" + std::to_string(::getpid()) + ".json");
  for (auto& c : cases) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadSceneList opens it. Opening it also empties what the previous case wrote.
    std::ofstream(file) << c.text;
    try {
      LoadSceneList(file);
      // ADD_FAILURE does not return from the test, so the remaining cases still run and the file
      // is still removed at the end.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const SceneLoadError& e) {
      std::string message = e.what();
      // Searching backwards from position 0 can only match at the very start, so this checks that
      // the message begins with the file's path.
      EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
