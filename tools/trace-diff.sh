#!/usr/bin/env bash
# Records the bot's event traces of every level for a few seeds, or compares a build's
# traces with ones recorded before: performance work must leave them identical.
#
#   tools/trace-diff.sh record /tmp/before      # with the build before the change
#   tools/trace-diff.sh compare /tmp/before     # after it: exit 1 and a diff on a change
#
# BIN (default build/release/apps/tidyisles/tidyisles), SEEDS (default "1 2 3"),
# SECONDS_PER_RUN (default 150) and LEVELS (default 1..10) change what is run.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
dir=${2:-}
if [[ ( $mode != record && $mode != compare ) || -z $dir ]]; then
  echo "usage: $0 record|compare DIR" >&2
  exit 64
fi
bin=${BIN:-build/release/apps/tidyisles/tidyisles}
seeds=${SEEDS:-1 2 3}
seconds=${SECONDS_PER_RUN:-150}
levels=${LEVELS:-1 2 3 4 5 6 7 8 9 10}
out=$dir
[[ $mode == compare ]] && out=$(mktemp -d)
mkdir -p "$out"
for level in $levels; do
  for seed in $seeds; do
    "$bin" --headless --scene "assets/scenes/Level$level.json" --autoplay --trace --seed "$seed" \
      --seconds "$seconds" >"$out/level$level-seed$seed.trace" &
  done
  wait
done
if [[ $mode == record ]]; then
  echo "recorded $(ls "$out" | wc -l) traces in $out"
  exit 0
fi
status=0
for f in "$dir"/*.trace; do
  name=$(basename "$f")
  if ! diff -q "$f" "$out/$name" >/dev/null; then
    echo "trace differs: $name"
    diff "$f" "$out/$name" | head -20
    status=1
  fi
done
[[ $status == 0 ]] && echo "all $(ls "$dir"/*.trace | wc -l) traces identical"
rm -rf "$out"
exit $status
