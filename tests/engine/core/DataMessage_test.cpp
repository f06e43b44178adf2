// Complaints about level data share one wording, from the loader and from components, so
// an author can search a log for "field \"Type.name\"" whoever noticed the fault.
#include "engine/core/DataMessage.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

// The rows leave out the place, the object and the field in different combinations, so the
// separators are checked too: an empty part takes its comma or colon with it, and the last row is
// the bare message.
TEST(DataMessage, NamesThePlaceTheObjectAndTheFieldLeavingOutWhatIsEmpty) {
  const struct {
    const char *place, *object, *field, *expected;
  } cases[] = {
      {"Level4", "Pads/Vacume", "Vacume.spawner", "Level4: object \"Pads/Vacume\", field \"Vacume.spawner\": msg"},
      {"Level4", "Pads/Vacume", "", "Level4: object \"Pads/Vacume\": msg"},
      {"scenes.json", "", "scenes[2].name", "scenes.json: field \"scenes[2].name\": msg"},
      {"", "Crowd", "CrowdSimple.endPos", "object \"Crowd\", field \"CrowdSimple.endPos\": msg"},
      {"", "", "", "msg"},
  };
  for (const auto& c : cases) EXPECT_EQ(DataMessage(c.place, c.object, c.field, "msg"), c.expected);
}

namespace {
// Declares no bulb member; the name passed to WarnData reaches the message all the same.
struct Lamp : Component {};
}  // namespace

TEST(DataMessage, AComponentWarnsAndErrsInTheLoadersWordingWithItsSceneAndPath) {
  Engine engine;
  engine.registry().Register<Lamp>("Lamp");
  Scene& scene = engine.NewScene("Harbour");
  GameObject* pier = scene.CreateObject("Pier");
  GameObject* post = scene.CreateObject("Post");
  // Parenting after creation still shows in the path, which reads Pier/Post.
  post->transform().SetParent(&pier->transform());
  Lamp* lamp = post->AddComponent<Lamp>();
  lamp->WarnData("bulb", "is not set; it stays dark");
  // An empty field drops the whole field part, the type name included.
  lamp->ErrorData("", "has nothing to light");
  EXPECT_TRUE(engine.log().Contains("Harbour: object \"Pier/Post\", field \"Lamp.bulb\": is not set; it stays dark",
                                    LogLevel::Warning));
  EXPECT_TRUE(engine.log().Contains("Harbour: object \"Pier/Post\": has nothing to light", LogLevel::Error));
}
