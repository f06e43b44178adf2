/*
 * Plays the mixed samples through Web Audio by scheduling each block right after the one before.
 * The constructor puts the shared state on Module and adds listeners that open the audio context
 * on a user gesture; until the context runs, Write drops its samples. The pause flag is kept in
 * that state, so a gesture during a pause does not resume the sound.
 */
#include "engine/platform/web/WebAudio.h"

#include <emscripten.h>

#include "engine/audio/Mixer.h"

namespace eng {

namespace {

EM_JS(void, tidy_audio_install, (int rate), {
  const audio = { ctx: null, next: 0, paused: false, rate: rate };
  Module.tidyAudio = audio;
  const start = () => {
    try {
      if (!audio.ctx) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio.ctx = new Context({ sampleRate: rate, latencyHint: 'interactive' });
      }
      // The listeners stay installed, so a later gesture can revive a context that the browser has
      // suspended.
      if (!audio.paused && audio.ctx.state !== 'running') audio.ctx.resume();
    } catch (e) {
    }
  };
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, start, { capture: true, passive: true });
});

// The samples are copied out of the heap, where the byte address shifted by 2 is the float index.
// With the clock at 10 s and next at 9.5, the block starts at 10.05; if next is beyond 10.25 the
// block is dropped, which bounds the delay.
EM_JS(void, tidy_audio_write, (const float* samples, int count), {
  const audio = Module.tidyAudio;
  const ctx = audio.ctx;
  if (!ctx || ctx.state !== 'running') return;
  const now = ctx.currentTime;
  if (audio.next < now + 0.01) audio.next = now + 0.05;  // a start or a gap: a little head start
  if (audio.next > now + 0.25) return;                   // the frame clock ran ahead
  const buffer = ctx.createBuffer(1, count, audio.rate);
  buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  const source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  source.start(audio.next);
  audio.next += count / audio.rate;
});

EM_JS(void, tidy_audio_pause, (int paused), {
  const audio = Module.tidyAudio;
  audio.paused = !!paused;
  if (!audio.ctx) return;
  try {
    if (paused) audio.ctx.suspend();
    else audio.ctx.resume();
  } catch (e) {
  }
});

}  // namespace

WebAudio::WebAudio() { tidy_audio_install(Mixer::kSampleRate); }

void WebAudio::Write(const float* samples, int count) { tidy_audio_write(samples, count); }

void WebAudio::SetPaused(bool paused) { tidy_audio_pause(paused ? 1 : 0); }

}  // namespace eng
