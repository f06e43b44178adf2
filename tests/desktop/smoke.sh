#!/usr/bin/env bash
# Desktop smoke test: the program opens its window under Xvfb, renders a scene, saves a
# screenshot and exits; the picture must be a real scene, not one flat colour. Its sound
# comes out through SDL.
#   tests/desktop/smoke.sh [PROGRAM] [extra tidyisles options...]
set -euo pipefail
cd "$(dirname "$0")/../.."
program="${1:-build/release/apps/tidyisles/tidyisles}"
shift || true
fail() { echo "desktop smoke test FAILED: $*" >&2; exit 1; }
[ -x "$program" ] || fail "no program at $program (build it first)"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (tools/install-deps.sh installs it)"
command -v identify >/dev/null || fail "ImageMagick is missing (tools/install-deps.sh installs it)"
command -v sox >/dev/null || fail "sox is missing (tools/install-deps.sh installs it)"

# Under the sanitizer presets the GL driver's own allocations would read as our leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot="$work/shot.png"
log="$work/run.log"
if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --screenshot "$shot" --frames 60 \
    --prefs "$work/prefs.json" "$@" >"$log" 2>&1; then
  cat "$log" >&2
  fail "the program exited with an error"
fi
[ -s "$shot" ] || { cat "$log" >&2; fail "no screenshot was written"; }

read -r width height colors deviation < <(identify -format '%w %h %k %[fx:standard_deviation]\n' "$shot")
echo "screenshot: ${width}x${height}, $colors colours, deviation $deviation"
[ "$width" -eq 540 ] && [ "$height" -eq 960 ] || fail "expected a 540x960 portrait picture, got ${width}x${height}"
# A cleared or black window has one colour; a lit scene has many shades.
[ "$colors" -gt 50 ] || fail "the screenshot is blank ($colors colours)"
awk -v d="$deviation" 'BEGIN { exit !(d > 0.02) }' || fail "the screenshot is nearly uniform (deviation $deviation)"
# A broken level file is shown in the window and logged, and the run fails; no crash.
bad="$work/broken.json"
echo '{"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": 5}]}]}' >"$bad"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --screenshot "$shot" --frames 2 --scene "$bad" \
  --prefs "$work/prefs.json" >"$log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "a broken level file did not fail the run"
[ "$status" -lt 128 ] || { cat "$log" >&2; fail "a broken level file crashed the program (status $status)"; }
[ "$status" -eq 2 ] || { cat "$log" >&2; fail "a broken level file exited $status, not 2 as in headless runs"; }
grep -q "broken.json" "$log" || { cat "$log" >&2; fail "the level file error was not logged"; }
read -r colors < <(identify -format '%k\n' "$shot")
[ "$colors" -ge 2 ] || fail "the level file error was not shown in the window"
# Sound through SDL: what the window plays, caught by SDL's disk driver, is the island's
# music, neither silent nor clipping.
raw="$work/sound.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" xvfb-run -a -s "-screen 0 1280x1024x24" \
  timeout -s TERM 5 "$program" --level 1 --prefs "$work/prefs.json" >"$log" 2>&1 || true
[ -s "$raw" ] || { cat "$log" >&2; fail "the desktop played no sound through SDL"; }
read -r seconds peak rms < <(sox -t f32 -r 44100 -c 1 "$raw" -n stat 2>&1 |
  awk '/^Length/ {l=$NF} /^Maximum amplitude/ {p=$NF} /^RMS +amplitude/ {r=$NF} END {print l, p, r}')
echo "sound: $seconds s through SDL, peak $peak, rms $rms"
awk -v s="$seconds" -v p="$peak" -v r="$rms" 'BEGIN { exit !(s > 1 && p < 0.9 && r > 0.005) }' ||
  fail "the desktop's sound is silent, short or clipping ($seconds s, peak $peak, rms $rms)"
# Scripted input is in --screen pixels whatever the window's size: a tap on the gear at
# (975, 415) of 1080x1920, in a window half that size, opens the settings over level 1.
shoot() {
  rm -f "$work/prefs-$1.json"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --screenshot "$work/$1.png" --level 1 --frames 60 \
    --prefs "$work/prefs-$1.json" "${@:2}" >"$log" 2>&1 || { cat "$log" >&2; fail "the $1 run exited with an error"; }
}
echo '[{"t": 0.8, "down": [975, 415]}, {"t": 0.8, "up": true}]' >"$work/tap.json"
shoot plain
shoot tapped --input "$work/tap.json"
changed=$(compare -metric AE -fuzz 10% "$work/plain.png" "$work/tapped.png" null: 2>&1 || true)
echo "a tap on the gear changed $changed of $((540 * 960)) pixels"
[ "${changed%%.*}" -gt $((540 * 960 / 4)) ] || fail "a tap at --screen coordinates did not open the settings"
echo "desktop smoke test passed"
