/*
 * Checks that the audio service mixes, traces and pauses as asked, and that the WAV writer encodes
 * samples correctly. A rig joins an engine to an audio service whose output goes into a recorder,
 * so tests can count samples and measure their peak. Engine frames drive the mixing, while the rig
 * collects trace lines and warnings. The WAV tests use no engine.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/platform/headless/AudioRecorder.h"

namespace eng {
namespace {

// The audio service is built from the engine and the recorder, so both must be declared before it.
// The callbacks capture this, so a rig must not be copied or moved.
struct AudioRig {
  Engine engine;
  std::shared_ptr<AudioRecorder> recorder = std::make_shared<AudioRecorder>();
  Audio& audio = engine.Provide(std::make_shared<Audio>(engine, recorder));
  std::vector<std::string> trace, warnings;
  AudioRig() {
    engine.trace = [this](const std::string& line) { trace.push_back(line); };
    engine.log().AddSink([this](const LogLine& l) {
      if (l.level == LogLevel::Warning) warnings.push_back(l.text);
    });
    SoundClip beep = synth::Silence(0.1f);
    synth::AddTone(beep, 0, synth::Wave::Sine, 440, 440, 0.5f, {0.001f, 0.05f, 0.01f});
    audio.AddSound("Beep", beep);
  }
};

TEST(Audio, EachFrameMixesExactlyItsTimeOfSound) {
  AudioRig rig;
  for (int i = 0; i < 600; ++i) rig.engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(double(rig.recorder->sampleCount()), 10.0 * Mixer::kSampleRate, 1.0);
  // Seven sevenths add one second to the ten. The tolerance is one sample for the whole run, not
  // for each frame.
  for (int i = 0; i < 7; ++i) rig.engine.Frame(1.0f / 7.0f);
  EXPECT_NEAR(double(rig.recorder->sampleCount()), 11.0 * Mixer::kSampleRate, 1.0) << "fractions carry over";
}

TEST(Audio, RequestsAreTracedAndUnknownNamesWarnOnce) {
  AudioRig rig;
  EXPECT_NE(rig.audio.Play("Beep", 0.5f, 1.25f), 0u);
  EXPECT_NE(rig.audio.PlayLoop("Beep", 1, 1), 0u);
  EXPECT_EQ(rig.audio.Play("Nothing"), 0u);
  EXPECT_EQ(rig.audio.Play("Nothing"), 0u);
  EXPECT_EQ(rig.trace, (std::vector<std::string>{"sound Beep(0.50, 1.25)", "sound Beep(1.00, 1.00) loop"}));
  EXPECT_EQ(rig.warnings, std::vector<std::string>{"No sound named \"Nothing\""});
  rig.engine.Frame(0.05f);
  EXPECT_GT(rig.recorder->peak(), 0.1f);
}

TEST(Audio, NothingPlaysOrAdvancesWhileTheApplicationIsPaused) {
  AudioRig rig;
  rig.engine.Frame(1.0f / 60.0f);
  const int64_t before = rig.recorder->sampleCount();
  rig.engine.SetApplicationPaused(true);
  EXPECT_TRUE(rig.audio.paused());
  // Beep is a known sound, so the 0 comes from the pause; the refused request is not traced
  // either.
  EXPECT_EQ(rig.audio.Play("Beep"), 0u);
  rig.engine.Frame(1.0f / 60.0f);
  rig.audio.EndFrame();  // even if something ended a frame, the paused mixer makes nothing
  EXPECT_EQ(rig.recorder->sampleCount(), before);
  EXPECT_TRUE(rig.trace.empty());
  rig.engine.SetApplicationPaused(false);
  EXPECT_NE(rig.audio.Play("Beep"), 0u);
}

TEST(WavWriter, WritesAHeaderThatMatchesTheSamples) {
  const auto file = std::filesystem::temp_directory_path() / "tidy-wav-test.wav";
  {
    // The inner scope destroys the writer before the file is read back.
    WavWriter wav(file, 22050);
    const float samples[] = {0, 0.5f, -1, 2};
    wav.Write(samples, 4);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  // 44 bytes of header, then four samples of two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  auto u32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
  auto i16 = [&](size_t at) { return int16_t(bytes[at] | bytes[at + 1] << 8); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44.
  EXPECT_EQ(u32(4), 36u + 8u);
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(i16(44), 0);
  // 0.5 * 32767 = 16383.5, rounded up. The scale is symmetric, so -1 gives -32767.
  EXPECT_EQ(i16(46), 16384);
  EXPECT_EQ(i16(48), -32767);
  EXPECT_EQ(i16(50), 32767) << "beyond full scale is clamped";
  std::filesystem::remove(file);
}

TEST(WavWriter, RefusesAFileItCannotCreate) {
  EXPECT_THROW(WavWriter("/nonexistent-folder/x.wav", 44100), std::runtime_error);
}

}  // namespace
}  // namespace eng
