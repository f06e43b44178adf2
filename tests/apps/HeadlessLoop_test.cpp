// The headless loop and its trace, on scenes made in code with the sample components.
#include "engine/platform/headless/HeadlessLoop.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Scene.h"
#include "engine/platform/headless/SampleEvents.h"
#include "engine/platform/headless/SampleProbe.h"
#include "engine/platform/headless/SampleScatter.h"
#include "engine/platform/headless/SampleTicker.h"
#include "engine/platform/headless/TraceWriter.h"

using namespace eng;

namespace {

// Each trace line ends in a newline, and getline yields no empty entry after the last one, so the
// size of the result is the number of lines written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A clock that ticks twice, a probe for input, and a scatter of copies of a template
// kept in a scene that is never live.
struct SampleWorld {
  // Declared before the templates scene, which takes the engine in its constructor and, as members
  // go in reverse order, is destroyed before it.
  Engine engine;
  Scene templates{engine, "Templates", -1, false};

  // The seed is set before Build, so what the scatter draws depends on it from the first draw.
  explicit SampleWorld(uint64_t seed) {
    RegisterSampleComponents(engine.registry());
    engine.random().Seed(seed);
  }

  void Build() {
    Scene& scene = engine.NewScene("Sample", 0);
    scene.BeginBuilding();
    auto* ticker = scene.CreateObject("Clock")->AddComponent<SampleTicker>();
    ticker->interval = 0.5f;
    ticker->ticks = 2;
    scene.CreateObject("Probe")->AddComponent<SampleProbe>();
    // A bare object is enough here: a scripted press finds its target by name.
    scene.CreateObject("BuyButton");
    auto* scatter = scene.CreateObject("Scatter")->AddComponent<SampleScatter>();
    scatter->templateObject = templates.CreateObject("Litter");
    scatter->count = 3;
    scatter->lifetime = 0.5f;
    scene.EndBuilding();
  }

  std::string Run(int64_t frames, const std::string& input = "[]") {
    std::ostringstream out;
    {
      // Attached before Build, so whatever building the scene logs or raises is traced too. The
      // inner block ends the writer before the text is read.
      TraceWriter trace(engine, out);
      Build();
      HeadlessLoop loop;
      loop.frames = frames;
      // Entries timed in seconds become frames through the loop's own frame time: 0.1 s at 1/60 s
      // a frame is frame 6.
      loop.input = InputPlayer(InputScript::Parse(input, "input.json", loop.frameTime));
      loop.Run(engine);
    }
    return out.str();
  }
};

// Covers both ways to time an entry, by frame and by seconds. No object is called Nowhere, so the
// last press must give a warning and no event.
const char* kTaps = R"([{"frame": 3, "down": [540, 1500]}, {"frame": 5, "up": [600, 1500]},
                        {"t": 0.1, "press": "BuyButton"}, {"t": 0.1, "press": "Nowhere"}])";

}  // namespace

// 70 frames leave room for the second tick in frame 61 and for the copies to outlive their 0.5 s
// and be removed.
TEST(HeadlessLoop, TraceLinesCarryFrameAndTime) {
  SampleWorld world(7);
  auto lines = Lines(world.Run(70, kTaps));
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("[f=1 t=0.017] log info: Clock ticks 2 times")) << "a routine's first step runs in Start";
  EXPECT_TRUE(has("[f=3 t=0.050] event SamplePointerDown(540, 1500)"));
  EXPECT_TRUE(has("[f=5 t=0.083] event SamplePointerUp(600, 1500)"));
  EXPECT_TRUE(has("[f=6 t=0.100] event SampleButtonPressed(BuyButton)"));
  EXPECT_TRUE(has("[f=6 t=0.100] log warning: No button named Nowhere in the scene"));
  // Waits of 0.5 s from frame 1 (t = 1/60) end in the frames that reach 0.517 and 1.017.
  EXPECT_TRUE(has("[f=31 t=0.517] event SampleTick(Clock, 1)"));
  EXPECT_TRUE(has("[f=61 t=1.017] event SampleTick(Clock, 2)"));
  EXPECT_TRUE(has("[f=61 t=1.017] event SampleDone(Clock)")) << "at the end of the same frame";
  int spawned = 0, removed = 0;
  for (auto& l : lines) {
    // Matched by prefix, because the rest of the line varies with the copy. Each comparison adds 0
    // or 1.
    spawned += l.find("event SampleSpawned(Litter ") != std::string::npos;
    removed += l.find("event SampleRemoved(Litter ") != std::string::npos;
  }
  EXPECT_EQ(spawned, 3);
  EXPECT_EQ(removed, 3);
}

TEST(HeadlessLoop, SameSeedAndInputGiveTheSameTrace) {
  const std::string first = SampleWorld(42).Run(90, kTaps);
  const std::string second = SampleWorld(42).Run(90, kTaps);
  // Two empty traces would also be equal, so the comparison below needs this first.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // The copies' spots come from the seeded generator, so another seed moves them.
  EXPECT_NE(first, SampleWorld(43).Run(90, kTaps));
}

// No frame is run here, so both lines carry frame 0. The line break in the warning is written as a
// backslash and an n, which keeps one record to a line.
TEST(HeadlessLoop, LoadTimeLinesAreFrameZeroAndTextStaysOnOneLine) {
  Engine engine;
  std::ostringstream out;
  {
    TraceWriter trace(engine, out);
    engine.log().Warning("two\nlines");
    SampleEvents::done.Raise(nullptr);
  }
  EXPECT_EQ(out.str(), "[f=0 t=0.000] log warning: two\\nlines\n[f=0 t=0.000] event SampleDone(null)\n");
}

TEST(HeadlessLoop, WriterDetachesAndRestoresThePreviousSink) {
  std::vector<std::string> outer;
  // The sink is static, shared by all engines. While the writer lives it takes the events, so
  // outer misses SampleDone and receives only the SampleTick raised afterwards.
  EventBase::SetTraceSink([&](const std::string& event, const std::string&) { outer.push_back(event); });
  Engine engine;
  std::ostringstream out;
  {
    TraceWriter trace(engine, out);
    SampleEvents::done.Raise(nullptr);
  }
  engine.log().Info("after");
  SampleEvents::tick.Raise(nullptr, 1);
  // The sink holds a reference to the local vector, so it must be cleared before the test returns
  // or later events would write to a dead object.
  EventBase::SetTraceSink(nullptr);
  EXPECT_EQ(Lines(out.str()).size(), 1u) << out.str();
  EXPECT_EQ(outer, (std::vector<std::string>{"SampleTick"}));
}

TEST(HeadlessLoop, AutoplayHookSeesAndChangesEachFrame) {
  SampleWorld world(1);
  std::ostringstream out;
  TraceWriter trace(world.engine, out);
  world.Build();
  HeadlessLoop loop;
  loop.frames = 4;
  std::vector<int64_t> frames;
  loop.autoplay = [&](Engine& e, InputFrame& in) {
    // The hook runs before its frame is counted, so the frame about to run is the count plus one.
    frames.push_back(e.time().frameCount + 1);
    // The second call prepares frame 2, and the press must appear in that same frame, at 2/60 =
    // 0.033 s.
    if (frames.size() == 2) in.pressedButtons.push_back("BuyButton");
  };
  loop.Run(world.engine);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_NE(out.str().find("[f=2 t=0.033] event SampleButtonPressed(BuyButton)"), std::string::npos) << out.str();
}
