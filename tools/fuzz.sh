#!/usr/bin/env bash
# `make fuzz`: builds the libFuzzer targets (the fuzz preset: clang 14, ASan, UBSan),
# fuzzes each for FUZZ_SECONDS (default 60), seeded from fuzz/corpus/<target> and the
# assets, with fuzz/json.dict; then runs the kill -9 save trials (SAVE_TRIALS, default
# 1000). A crash is kept as fuzz/crashes/<target>/crash-<sha1>: commit it with the fix,
# and `make test` replays it from then on. The corpus grown so far is kept in
# build/fuzz/corpus/<target> for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
trials="${SAVE_TRIALS:-1000}"
jobs="${JOBS:-$(nproc)}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_scene fuzz_level fuzz_input fuzz_prefs
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target save_trial

seeds_of() {
  case "$1" in
    scene) echo fuzz/corpus/scene assets/scenes assets/prefabs assets/samples ;;
    level) echo fuzz/corpus/level assets/scenes ;;
    input) echo fuzz/corpus/input assets/samples ;;
    prefs) echo fuzz/corpus/prefs ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
summary=()
for target in scene level input prefs; do
  work="build/fuzz/corpus/$target"
  crashes="fuzz/crashes/$target"
  mkdir -p "$work" "$crashes"
  before=$(find "$crashes" -type f ! -name '.*' | wc -l)
  log="build/fuzz/$target.log"
  echo "== fuzzing $target for $seconds s"
  status=0
  # shellcheck disable=SC2046
  "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -dict=fuzz/json.dict -max_len=65536 -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$crashes/" "$work" $(seeds_of "$target") \
    >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  after=$(find "$crashes" -type f ! -name '.*' | wc -l)
  finds=$((after - before))
  summary+=("$target: $runs executions, $finds finds")
  if ((status != 0 || finds > 0)); then
    failed=1
    echo "fuzz_$target found a fault (status $status); the input is in $crashes/:" >&2
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
  fi
done

echo "== save trials ($trials kills)"
bash tools/save-trials.sh build/release/fuzz/save_trial "$trials" || failed=1

printf '%s\n' "${summary[@]}"
exit "$failed"
