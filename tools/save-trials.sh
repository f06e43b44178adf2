#!/usr/bin/env bash
# Kill -9 trials of the saved store: save_trial rewrites the store as fast as it can;
# it is killed at a random moment (0 to 30 ms, so before, during and after writes),
# and the next start must find one whole state, the old or the new, and no temporary
# file. Usage: tools/save-trials.sh SAVE_TRIAL_PROGRAM [TRIALS=1000]
set -euo pipefail
program="$1"
trials="${2:-1000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/TidyIsles/prefs.json"
mkdir -p "$(dirname "$file")"

last=0
for ((i = 1; i <= trials; i++)); do
  "$program" write "$file" &
  pid=$!
  sleep "0.0$(printf '%02d' $((RANDOM % 30)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  if ! last="$("$program" check "$file" "$last")"; then
    echo "save trial $i of $trials FAILED" >&2
    exit 1
  fi
done
echo "$trials save trials: every kill left one whole state (last generation $last), no temporary file"
