// Bad level data: every error names the file, the object's path and the field, and
// leaves the scene as it was.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"

using namespace scenetest;

namespace {

// A player with a pivot child; the bad part goes in the pivot's components.
std::string PlayerWith(const std::string& pivotComponents) {
  return R"({"objects": [{"name": "Player", "components": [{"type": "Probe"}], "children": [
    {"name": "Pivot", "components": [)" +
         pivotComponents + R"(]}]}]})";
}

// Objects each the child of the one before, levels deep, each scaled by scale.
std::string Chain(int levels, double scale) {
  // Every level opens an object and its children list, and the second loop closes both. The last
  // "]}" ends the objects list and the file. The deepest object is left with an empty children
  // list, which the depth test searches for.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i)
    text += R"({"name": "L", "transform": {"scale": )" + Json(scale).dump() + R"(}, "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// Turns a load into text that can be compared. Only SceneLoadError is caught, so another kind of
// exception escapes and fails the test that called it.
std::string Message(Fixture& f, const std::string& text) {
  try {
    f.Load(text, "scenes/Bad.json");
  } catch (const SceneLoadError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(SceneErrors, EachBadFileGetsAMessageNamingFileObjectAndField) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> fragments;
  };
  // Fragments hold the parts of a message that matter, and their order is not checked. In the
  // malformed row, "fast" agrees with "false" for two letters, so the parser stops at the s,
  // column 13. In the infinity row each scale of 10000 is allowed alone: nine levels multiply to
  // 1e36, ten to 1e40, which is past the largest float, about 3.4e38. That is why the path
  // expected there is ten objects long.
  const Case rows[] = {
      {"malformed JSON",
       "{\"objects\": [\n  {\"name\": \"A\",\n   \"tag\": fast}\n]}",
       {"scenes/Bad.json: line 3, column 13: ", "invalid literal"}},
      {"unknown component type",
       PlayerWith(R"({"type": "Jetpack"})"),
       {"object \"Player/Pivot\", field \"Jetpack\": unknown component type"}},
      {"unknown field",
       PlayerWith(R"({"type": "Mover", "sped": 2})"),
       {"object \"Player/Pivot\", field \"Mover.sped\": unknown field"}},
      {"wrong type",
       PlayerWith(R"({"type": "Mover", "speed": "fast"})"),
       {"object \"Player/Pivot\", field \"Mover.speed\": expected a number, got \"fast\""}},
      {"fraction for a whole number",
       PlayerWith(R"({"type": "Mover", "laps": 2.5})"),
       {"field \"Mover.laps\": expected a whole number"}},
      {"bad list element", PlayerWith(R"({"type": "Mover", "steps": [1, "two"]})"), {"field \"Mover.steps\""}},
      {"nested record",
       PlayerWith(R"({"type": "Mover", "stats": {"hp": "lots"}})"),
       {"object \"Player/Pivot\", field \"Mover.stats.hp\": expected a number"}},
      {"unknown enum name",
       PlayerWith(R"({"type": "Mover", "mode": "Fly"})"),
       {"field \"Mover.mode\": unknown value \"Fly\""}},
      {"dangling reference",
       PlayerWith(R"({"type": "Mover", "target": {"ref": "Player/Nobody"}})"),
       {"object \"Player/Pivot\", field \"Mover.target\"", "\"Player/Nobody\"", "names no object"}},
      {"reference to an object without the component",
       PlayerWith(R"({"type": "Mover", "peer": {"ref": "Player"}})"),
       {"object \"Player/Pivot\", field \"Mover.peer\"", "has no component"}},
      {"not a reference",
       PlayerWith(R"({"type": "Mover", "target": "Player"})"),
       {"field \"Mover.target\": expected a reference"}},
      {"missing prefab",
       R"({"objects": [{"prefab": "prefabs/Nope.json", "name": "Gate"}]})",
       {"object \"Gate\", field \"prefab\": ", "prefabs/Nope.json: no such file"}},
      {"missing prefab in a field",
       PlayerWith(R"({"type": "Spawner", "piece": {"prefab": "prefabs/Nope.json"}})"),
       {"object \"Player/Pivot\", field \"Spawner.piece\": ", "Nope.json: no such file"}},
      {"prefab path leaving the assets folder",
       R"({"objects": [{"prefab": "../../../etc/passwd", "name": "Gate"}]})",
       {"object \"Gate\", field \"prefab\": asset path \"../../../etc/passwd\" leaves the assets folder"}},
      {"absolute prefab path",
       PlayerWith(R"({"type": "Spawner", "piece": {"prefab": "/etc/passwd"}})"),
       {"field \"Spawner.piece\": asset path \"/etc/passwd\" is absolute"}},
      {"asset path leaving the assets folder",
       PlayerWith(R"({"type": "Mover", "settings": "../SceneTestTypes.h"})"),
       {"object \"Player/Pivot\", field \"Mover.settings\": asset path \"../SceneTestTypes.h\" leaves"}},
      {"missing asset",
       PlayerWith(R"({"type": "Mover", "settings": "settings/Nope.json"})"),
       {"field \"Mover.settings\": ", "settings/Nope.json: no such file"}},
      {"bad value inside an asset file",
       PlayerWith(R"({"type": "Mover", "settings": "settings/BadSettings.json"})"),
       {"scenes/Bad.json: object \"Player/Pivot\", field \"Mover.settings\": ",
        "settings/BadSettings.json: field \"goldPerCoin\": expected a number, got \"three\""}},
      {"bad value inside a prefab file",
       R"({"objects": [{"prefab": "prefabs/Broken.json"}]})",
       {"field \"prefab\": ", "prefabs/Broken.json: object \"Part\", field \"Mover.laps\": expected a whole number"}},
      {"prefabs containing each other",
       R"({"objects": [{"prefab": "prefabs/LoopA.json"}]})",
       {"object \"(prefabs/LoopA.json)\", field \"prefab\": ", "LoopB.json: object \"(prefabs/LoopA.json)\"",
        "\"prefabs/LoopA.json\" is already being loaded: the files refer to each other in a loop"}},
      {"override of a missing child",
       R"({"objects": [{"prefab": "prefabs/Gate.json", "name": "G",
         "overrides": {"Door/Knob": {"Mover": {"speed": 2}}}}]})",
       {"object \"G/Door/Knob\"", "no object \"Door/Knob\""}},
      {"override of a missing component",
       R"({"objects": [{"prefab": "prefabs/Gate.json", "name": "G",
         "overrides": {"Door": {"Spawner": {"count": 2}}}}]})",
       {"object \"G/Door\", field \"Spawner\": the object has no component"}},
      {"wrong type in an override",
       R"({"objects": [{"prefab": "prefabs/Gate.json", "name": "G",
         "overrides": {"Door/Hinge": {"Mover": {"loop": 1}}}}]})",
       {"object \"G/Door/Hinge\", field \"Mover.loop\": expected true or false"}},
      {"bad transform",
       R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
       {"object \"A\", field \"transform.position\": expected a list of 3 numbers"}},
      {"unknown transform key",
       R"({"objects": [{"name": "A", "transform": {"rot": [0, 0, 0]}}]})",
       {"object \"A\", field \"transform.rot\": unknown key"}},
      {"misspelt object key",
       R"({"objects": [{"name": "A", "childen": []}]})",
       {"object \"A\", field \"childen\": unknown key"}},
      {"name of the wrong type", R"({"objects": [{"name": 5}]})", {"field \"name\": expected a text"}},
      {"component without a type",
       R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
       {"object \"A\", field \"components\": expected a component like"}},
      {"enabled of the wrong type",
       PlayerWith(R"({"type": "Mover", "enabled": "no"})"),
       {"field \"Mover.enabled\": expected true or false"}},
      {"no object list", R"({"things": []})", {"expected a scene {\"objects\""}},
      {"object that is not an object", R"({"objects": [3]})", {"object \"?\"", "expected an object"}},
      {"a key given twice",
       R"({"objects": [{"name": "A", "tag": "x", "name": "B"}]})",
       {"at objects[0].name: the key \"name\" is given twice"}},
      {"lists nested 100,000 deep",
       "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       {"nested deeper than 128 levels"}},
      {"objects nested 20,000 deep", Chain(20000, 1), {"nested deeper than 128 levels"}},
      {"a text longer than any name",
       R"({"objects": [{"name": ")" + std::string(100000, 'n') + R"("}]})",
       {"at objects[0].name: a text of 100000 bytes"}},
      {"a number beyond a float",
       PlayerWith(R"({"type": "Mover", "speed": 1e39})"),
       {"object \"Player/Pivot\", field \"Mover.speed\": number out of range: 1e+39"}},
      {"a number beyond a double",
       PlayerWith(R"({"type": "Mover", "speed": 1e999})"),
       {"scenes/Bad.json: line 2, column ", "number out of range"}},
      {"a whole number beyond its type",
       PlayerWith(R"({"type": "Mover", "laps": 99999999999})"),
       {"field \"Mover.laps\": number out of range"}},
      {"an enumeration value beyond its names",
       PlayerWith(R"({"type": "Mover", "mode": 99})"),
       {"field \"Mover.mode\": no value of this enumeration is 99"}},
      {"a position beyond any level",
       R"({"objects": [{"name": "A", "transform": {"position": [1e7, 0, 0]}}]})",
       {"object \"A\", field \"transform.position\": a position is at most 1e6"}},
      {"scales that multiply to infinity",
       Chain(12, 10000),
       {"object \"L/L/L/L/L/L/L/L/L/L", "field \"transform\"", "out of range"}},
      {"a field outside the range its type declares",
       PlayerWith(R"({"type": "Spawner", "count": 0})"),
       {"object \"Player/Pivot\", field \"Spawner.count\": must be at least 1, got 0"}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.what);
    Fixture f;
    // Put in the scene before the load, so the checks below can tell a scene restored from one
    // merely emptied.
    GameObject* kept = f.engine.activeScene().CreateObject("AlreadyThere");
    std::string message = Message(f, row.text);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the file name.
    EXPECT_EQ(message.rfind("scenes/Bad.json: ", 0), 0u) << message;
    for (auto& fragment : row.fragments) EXPECT_NE(message.find(fragment), std::string::npos) << message;
    EXPECT_EQ(f.engine.activeScene().roots().size(), 1u) << "nothing of the bad file is left behind";
    // Compares the pointer as well as the count: the object must be the same one, not a copy made
    // while undoing the load.
    EXPECT_EQ(f.engine.activeScene().roots()[0], &kept->transform());
    // The count is static, but the Fixture made for this row set it to 0. For rows built by
    // PlayerWith, the player's sound Probe must not wake just because the error lies in its child.
    EXPECT_EQ(Probe::awakened, 0) << "no component of the bad file ran";
  }
}

// Each limit of a scene file, met exactly and passed by one. A copied prefab's objects
// count toward the depth and the number, as if they were written out in the file.
TEST(SceneLimits, DepthCountsPrefabCopies) {
  // Chain(n) is n levels; its innermost object holds a copy of the 40-level prefab.
  auto chainAround = [](int levels) {
    std::string text = Chain(levels, 1);
    // Only the deepest object has an empty list, so this text occurs once and the copy always
    // lands at the bottom of the chain. It has to match what Chain writes, character for
    // character.
    const std::string innermost = R"("children": []})";
    return text.replace(text.find(innermost), innermost.size(), R"("children": [{"prefab": "prefabs/Deep40.json"}]})");
  };
  Fixture atLimit;
  // 24 written levels and 40 from the prefab make 64, the deepest that loads.
  Scene& scene = atLimit.Load(chainAround(24));
  int depth = 0;
  // Follows the first child down, which is enough because a chain never branches, and stops at the
  // object without children.
  for (const Transform* t = scene.roots()[0]; t; t = t->children().empty() ? nullptr : t->children()[0]) ++depth;
  EXPECT_EQ(depth, 64);
  Fixture past;
  // One more written level makes 65, and the error must come from counting the copy's levels along
  // with the file's.
  EXPECT_NE(Message(past, chainAround(25)).find("objects nested deeper than 64 levels (prefab copies included)"),
            std::string::npos);
}

// A million objects are built: the load takes a second or two.
TEST(SceneLimits, AMillionObjectsAndNotOneMore) {
  std::string thousandCopies;
  // The comma goes before each entry except the first, so the list can be closed as it is or
  // followed by one more object.
  for (int i = 0; i < 1000; ++i) thousandCopies += std::string(i ? "," : "") + R"({"prefab": "prefabs/Thousand.json"})";
  Fixture atLimit;
  EXPECT_EQ(Message(atLimit, R"({"objects": [)" + thousandCopies + "]}"), "(no error)");
  // Only the top object of a copy is a root, so a thousand copies give a thousand roots however
  // many objects lie beneath them.
  EXPECT_EQ(atLimit.engine.activeScene().roots().size(), 1000u);
  Fixture past;
  // The same copies with a single plain object after them: the limit is for the whole file and not
  // for one prefab.
  EXPECT_NE(Message(past, R"({"objects": [)" + thousandCopies + R"(, {"name": "OneMore"}]})")
                .find("more than 1000000 objects in one file (prefab copies included)"),
            std::string::npos);
}

TEST(SceneLimits, AScaleOf1e4EitherWayAndNoMore) {
  // The limit itself is allowed with either sign, and one past it is not. In a list the numbers
  // are checked one by one, so [1, 1, -10001] fails on its last. The text is pasted into the file
  // as written, which lets a row hold a number or a list.
  const std::pair<const char*, bool> cases[] = {
      {"10000", true},  {"-10000", true},          {"[1, 10000, -10000]", true},
      {"10001", false}, {"[1, 1, -10001]", false}, {"1e30", false},
  };
  for (const auto& [scale, allowed] : cases) {
    SCOPED_TRACE(scale);
    Fixture f;
    const std::string message =
        Message(f, std::string(R"({"objects": [{"name": "A", "transform": {"scale": )") + scale + "}}]}");
    if (allowed)
      EXPECT_EQ(message, "(no error)");
    else
      EXPECT_NE(message.find("field \"transform.scale\": a scale is at most 1e4 either way"), std::string::npos)
          << message;
  }
}

// Every place of a valid file turned into every other kind of value, and the file cut
// short at every byte: the load either works or throws SceneLoadError; nothing else
// escapes and nothing crashes.
void Pointers(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
  // Adds the place itself before going into it, so lists and objects are replaced as well as plain
  // values, and the root too. For {"a": [1]} the result is the root, /a and /a/0.
  out.push_back(at);
  if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i) Pointers(j[i], at / i, out);
  if (j.is_object())
    for (auto& [key, value] : j.items()) Pointers(value, at / key, out);
}

TEST(SceneErrors, AnyBrokenFileIsALoadErrorNeverACrash) {
  // Gives a value to every field Mover declares, so each kind of reader meets wrong input. A field
  // added to Mover should be added here as well, or its reader is left out of this test.
  const Json valid = Json::parse(R"({"objects": [
    {"name": "Base", "tag": "Home", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
     "components": [
       {"type": "Mover", "speed": 2.5, "laps": 3, "loop": true, "label": "x", "offset": [0, 1, 0], "tint": "#ff8000",
        "ease": [[0, 0], [1, 1, 0.5]], "fade": {"colors": [[0, "#ffffff"]], "alphas": [[0, 1]]}, "mode": "Run",
        "steps": [1], "stats": {"hp": 40}, "target": {"ref": "Base/Arm"}, "pivot": {"ref": "Base"},
        "peer": {"ref": "Base"}, "settings": "settings/Game.json"},
       {"type": "Spawner", "piece": {"prefab": "prefabs/Piece.json"}, "enabled": false}],
     "children": [{"name": "Arm", "active": false}]},
    {"prefab": "prefabs/Gate.json", "name": "G", "transform": {"position": [0, 0, 1]},
     "overrides": {"Door": {"Mover": {"speed": 2, "target": {"ref": "G/Door/Hinge"}}}}, "children": [{"name": "Sign"}]}
  ]})");
  std::vector<Json::json_pointer> places;
  Pointers(valid, Json::json_pointer(), places);
  // One of each JSON kind, then some that look nearly right: a text that is the path of a real
  // prefab, a list of mixed kinds, and a reference and a prefab whose path is a number.
  const Json replacements[] = {nullptr,
                               "x",
                               "prefabs/Gate.json",
                               1.5,
                               -1,
                               0,
                               true,
                               Json::array(),
                               Json::object(),
                               Json::array({1, "a"}),
                               Json{{"ref", 3}},
                               Json{{"prefab", 3}}};
  // One engine and asset library serve all the cases, so whatever the library keeps from one load
  // is there for the next. Only the scene is new each time.
  Fixture f;
  int failures = 0;
  for (auto& place : places) {
    for (auto& replacement : replacements) {
      // Starts from the valid file again, so that a case has one wrong place and never the
      // leftovers of the case before.
      Json text = valid;
      text[place] = replacement;
      Scene& scene = f.engine.NewScene();
      try {
        LoadSceneText(scene, text.dump(), "scenes/Bad.json", f.assets);
      } catch (const SceneLoadError& e) {
        // Not every replacement is an error, for instance "x" in place of a name, so failures are
        // counted and not demanded case by case.
        ++failures;
        EXPECT_EQ(std::string(e.what()).rfind("scenes/Bad.json: ", 0), 0u) << e.what();
        // The scene was new and empty before the load, so it must be empty after a refusal.
        EXPECT_TRUE(scene.roots().empty()) << place.to_string();
      } catch (const std::exception& e) {
        ADD_FAILURE() << place.to_string() << " = " << replacement.dump() << ": " << e.what();
      }
    }
  }
  // Guards against the loop passing because nothing was ever refused.
  EXPECT_GT(failures, 0);

  const std::string whole = valid.dump(1);
  // The text ends with the brace that closes the root, so each shorter piece, from the empty one
  // at 0 to the one lacking just that brace, is incomplete JSON. Here every case must throw.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    Scene& scene = f.engine.NewScene();
    EXPECT_THROW(LoadSceneText(scene, whole.substr(0, cut), "scenes/Bad.json", f.assets), SceneLoadError) << cut;
  }
}

TEST(SceneErrors, AFailedLoadCanBeFixedAndRetried) {
  Fixture f;
  // The same text is loaded twice through one library. If the first attempt left a half-built
  // prefab behind, the second would find it and succeed.
  EXPECT_THROW(f.Load(R"({"objects": [{"prefab": "prefabs/Broken.json"}]})"), SceneLoadError);
  EXPECT_THROW(f.Load(R"({"objects": [{"prefab": "prefabs/Broken.json"}]})"), SceneLoadError)
      << "a broken prefab is not kept as if it had loaded";
  // Nothing of the broken prefab may remain among the templates, where later copies could pick it
  // up.
  EXPECT_TRUE(f.assets.templates().roots().empty());
  // The entry gives no name, so the object is found under the prefab's own, "Gate".
  f.Load(R"({"objects": [{"prefab": "prefabs/Gate.json"}]})");
  EXPECT_TRUE(f.engine.activeScene().Find("Gate/Door/Hinge"));
}

TEST(SceneErrors, MissingSceneFileAndBadSceneListEntry) {
  Fixture f;
  try {
    // Calls the file loader directly, because Fixture::Load takes text and would never look for a
    // file.
    LoadSceneFile(f.engine.activeScene(), DataDir() / "scenes/Nope.json", f.assets);
    ADD_FAILURE();
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scenes/Nope.json: no such file"), std::string::npos) << e.what();
  }
  // The list and the builder are set up outside the try, so a path refused at this point would
  // fail the test: the error has to come from loading the scene. It names the list entry,
  // "Startup", as the place to correct.
  f.engine.SetSceneList({{"Startup", "../outside.json"}});
  InstallSceneBuilder(f.engine, f.assets);
  try {
    f.engine.LoadSceneNow(0);
    ADD_FAILURE();
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scene \"Startup\": asset path \"../outside.json\" leaves"), std::string::npos)
        << e.what();
  }
}

}  // namespace
