// The islands' music as made in code: each loop its own tune, gentle, seamless, and
// only the island being played kept in memory.
#include "game/services/GameSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace {

float Peak(const eng::SoundClip& c) {
  float peak = 0;
  for (float s : c.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

float Rms(const eng::SoundClip& c) {
  double sum = 0;
  for (float s : c.samples) sum += double(s) * s;
  return float(std::sqrt(sum / double(std::max<size_t>(c.samples.size(), 1))));
}

// How alike two clips sound sample by sample over their common start: 1 the same tune.
float Likeness(const eng::SoundClip& a, const eng::SoundClip& b) {
  const size_t n = std::min(a.samples.size(), b.samples.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += double(a.samples[i]) * b.samples[i];
    aa += double(a.samples[i]) * a.samples[i];
    bb += double(b.samples[i]) * b.samples[i];
  }
  return float(ab / std::sqrt(std::max(aa * bb, 1e-12)));
}

TEST(IslandMusic, EachMoodIsAGentleSeamlessLoopOfItsOwn) {
  std::vector<eng::SoundClip> clips;
  for (std::string_view mood : game::kMoods) {
    SCOPED_TRACE(std::string(mood));
    const eng::SoundClip clip = game::MakeMusic(mood);
    EXPECT_GT(clip.seconds(), 5.0) << "a loop long enough not to nag";
    EXPECT_LT(clip.seconds(), 20.0);
    EXPECT_LE(Peak(clip), 0.5f + 1e-4f) << "music stays below the effects";
    EXPECT_GT(Rms(clip), 0.03f) << "not silent";
    // The end runs on into the start without a click.
    EXPECT_LT(std::abs(clip.samples.back() - clip.samples.front()), 0.05f);
    clips.push_back(clip);
  }
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_LT(std::abs(Likeness(clips[i], clips[j])), 0.5f) << game::kMoods[i] << " and " << game::kMoods[j];
}

TEST(IslandMusic, OnlyTheIslandBeingPlayedStaysInMemoryAndAPlayingLoopPlaysOn) {
  eng::Engine engine;
  eng::Audio audio(engine);
  const std::string meadow = game::AddMusic(audio, "Meadow");
  EXPECT_EQ(meadow, "MusicMeadow");
  const eng::VoiceId playing = audio.PlayMusic(meadow);
  ASSERT_NE(playing, 0u);
  EXPECT_EQ(game::AddMusic(audio, "Marsh"), "MusicMarsh");
  EXPECT_TRUE(audio.HasSound("MusicMarsh"));
  EXPECT_FALSE(audio.HasSound("MusicMeadow"));
  EXPECT_TRUE(audio.Playing(playing));
  std::vector<float> block(4096);
  audio.mixer().Render(block.data(), int(block.size()));
  EXPECT_GT(*std::max_element(block.begin(), block.end()), 0.01f) << "the let-go loop still sounds";
}

}  // namespace
