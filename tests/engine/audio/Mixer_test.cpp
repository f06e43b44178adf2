/*
 * Checks the mixer from outside: clips built in memory are started as voices, a stretch of sound
 * is rendered into a buffer, and the samples or voice counts are compared with what the settings
 * predict. Mixer time moves on by the rendered length, so successive Render calls on one mixer
 * continue from one another. Clips of one constant value turn the output into a plain level, which
 * makes gain, ducking and fades readable from the last sample.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"

namespace eng {
namespace {

// A flat clip has no waveform of its own, so a change in the output comes from the mixer: voices
// ending, ducking or gains moving.
std::shared_ptr<const SoundClip> Constant(float value, float seconds) {
  SoundClip clip = synth::Silence(seconds, Mixer::kSampleRate);
  std::fill(clip.samples.begin(), clip.samples.end(), value);
  return std::make_shared<const SoundClip>(std::move(clip));
}

std::vector<float> Render(Mixer& mixer, float seconds) {
  // The cast drops a fraction of a sample, so the buffer is never longer than the time asked for.
  std::vector<float> out(size_t(seconds * Mixer::kSampleRate));
  mixer.Render(out.data(), int(out.size()));
  return out;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(Mixer, FiftyLoudSoundsAtOnceStayUnderTheCeilingAndKeepTheVoiceLimit) {
  SoundClip pop = synth::Silence(0.2f);
  synth::AddTone(pop, 0, synth::Wave::Square, 300, 200, 1.0f, {0.001f, 0.05f, 0.03f});
  auto clip = std::make_shared<const SoundClip>(pop);
  Mixer mixer;
  for (int i = 0; i < 50; ++i) mixer.Start(clip, {1.0f, 1.0f + 0.01f * i});
  EXPECT_EQ(mixer.VoiceCount(Mixer::Bus::Effects), Mixer::kMaxEffectVoices);
  const std::vector<float> out = Render(mixer, 0.3f);
  EXPECT_LE(Peak(out), Mixer::kCeiling);
  EXPECT_GT(Peak(out), 0.5f) << "the limiter should not silence the burst";
}

// Negative peaks count as much as positive ones: a limiter that looked at the signed
// sample would leave a loud negative-only sound flattened at the ceiling by the clamp.
TEST(Mixer, TheLimiterTreatsNegativePeaksLikePositiveOnes) {
  SoundClip bumps = synth::Silence(0.3f);
  for (size_t i = 0; i < bumps.samples.size(); ++i)  // 100 Hz half-waves, all above zero
    bumps.samples[i] = std::abs(std::sin(float(i) * 2 * 3.14159265f * 50 / Mixer::kSampleRate));
  SoundClip dips = bumps;
  for (float& s : dips.samples) s = -s;
  // A new mixer for each clip gives both renders the same starting state, so the outputs can be
  // compared sample by sample.
  auto rendered = [](const SoundClip& clip) {
    Mixer mixer;
    auto shared = std::make_shared<const SoundClip>(clip);
    for (int i = 0; i < 4; ++i) mixer.Start(shared, {1.0f, 1.0f});  // 3.2 before the limiter
    return Render(mixer, 0.25f);
  };
  const std::vector<float> up = rendered(bumps), down = rendered(dips);
  ASSERT_EQ(up.size(), down.size());
  int atCeiling = 0;
  for (size_t i = 0; i < up.size(); ++i) {
    EXPECT_FLOAT_EQ(down[i], -up[i]) << "sample " << i;
    atCeiling += std::abs(down[i]) >= Mixer::kCeiling - 1e-4f;
    // One mismatch ends the loop; otherwise thousands of samples could report the same fault.
    if (::testing::Test::HasFailure()) break;
  }
  // The envelope follows each crest, so crests touch the ceiling; clipped, most would.
  EXPECT_LT(atCeiling, int(up.size()) / 3) << "the dips were clipped flat, not limited";
}

TEST(Mixer, ANewEffectTakesTheOldestOneShotsPlaceButNeverALoop) {
  auto clip = Constant(0.01f, 1);
  Mixer mixer;
  const VoiceId loop = mixer.Start(clip, {1, 1, true});
  const VoiceId first = mixer.Start(clip, {});
  const VoiceId second = mixer.Start(clip, {});
  // The loop and two one-shots already hold three places, so counting from 3 fills the bus exactly
  // and the next Start has to evict. Nothing is rendered, so no voice ends by itself.
  for (int i = 3; i < Mixer::kMaxEffectVoices; ++i) mixer.Start(clip, {});
  const VoiceId newest = mixer.Start(clip, {});
  EXPECT_TRUE(mixer.Playing(loop));
  EXPECT_FALSE(mixer.Playing(first));
  EXPECT_TRUE(mixer.Playing(second));
  EXPECT_TRUE(mixer.Playing(newest));
}

TEST(Mixer, OneShotsEndLoopsGoOnUntilStopped) {
  auto clip = Constant(0.25f, 0.1f);
  Mixer mixer;
  const VoiceId once = mixer.Start(clip, {});
  const VoiceId loop = mixer.Start(clip, {1, 1, true});
  const std::vector<float> out = Render(mixer, 0.5f);
  EXPECT_FALSE(mixer.Playing(once));
  EXPECT_TRUE(mixer.Playing(loop));
  EXPECT_NEAR(out.back(), Mixer::kMasterGain * 0.25f, 0.01f) << "the loop still sounds after five rounds";
  mixer.Stop(loop);
  const std::vector<float> after = Render(mixer, 0.1f);
  EXPECT_FALSE(mixer.Playing(loop));
  EXPECT_LT(std::abs(after.back()), 1e-3f) << "a stopped loop fades to silence";
  EXPECT_EQ(mixer.VoiceCount(Mixer::Bus::Effects), 0);
}

TEST(Mixer, PitchChangesHowFastAClipIsPlayed) {
  auto clip = Constant(0.25f, 0.2f);
  Mixer mixer;
  mixer.Start(clip, {1, 2});
  Render(mixer, 0.09f);
  EXPECT_EQ(mixer.VoiceCount(Mixer::Bus::Effects), 1);
  // The first 0.09 s leaves 0.01 s of the double-speed clip; this 0.02 s passes its end at 0.1 s.
  Render(mixer, 0.02f);
  EXPECT_EQ(mixer.VoiceCount(Mixer::Bus::Effects), 0) << "twice the speed: 0.2 s of clip in 0.1 s";
}

TEST(Mixer, MusicIsDuckedWhileEffectsPlayAndComesBackAfter) {
  Mixer mixer;
  mixer.Start(Constant(0.5f, 1), {1, 1, true, Mixer::Bus::Music});
  const float alone = Render(mixer, 0.5f).back();
  EXPECT_NEAR(alone, Mixer::kMasterGain * 0.5f, 0.01f);
  mixer.Start(Constant(0, 1), {1});  // a silent effect: only the ducking shows
  const float ducked = Render(mixer, 0.5f).back();
  EXPECT_NEAR(ducked, alone * Mixer::kDuckedMusic, 0.02f);
  // The silent clip lasts 1 s and half is used up, so the effect ends 0.5 s into this render and
  // the music has 2.5 s to rise again.
  const float back = Render(mixer, 3).back();
  EXPECT_NEAR(back, alone, 0.01f);
}

TEST(Mixer, VolumeChangesGlideInsteadOfJumping) {
  Mixer mixer;
  const VoiceId hum = mixer.Start(Constant(0.5f, 1), {0.2f, 1, true});
  Render(mixer, 0.2f);
  mixer.Set(hum, 1.0f, 1);
  const std::vector<float> out = Render(mixer, 0.1f);
  float largestStep = 0;
  // The clip is constant, so a step between samples is a gain change. Without a glide the level
  // would leap from 0.1 to 0.5 times kMasterGain in one sample.
  for (size_t i = 1; i < out.size(); ++i) largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
  EXPECT_LT(largestStep, 0.01f);
  EXPECT_NEAR(out.back(), Mixer::kMasterGain * 0.5f, 0.01f);
}

}  // namespace
}  // namespace eng
