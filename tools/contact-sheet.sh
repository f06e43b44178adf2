#!/usr/bin/env bash
# The islands' contact sheet: every level of the scene list at its start and in mid-play
# (the bot playing), as a 390x844 phone shows them (drawn at twice its pixels), side by
# side, into docs/islands.png.
#   tools/contact-sheet.sh [build/release/apps/tidyisles/tidyisles]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/apps/tidyisles/tidyisles}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
levels=$(($(grep -c '"path"' assets/scenes.json) - 1))  # the start-up scene is no level
tiles=()
for n in $(seq 1 "$levels"); do
  xvfb-run -a "$game" --screenshot "$shots/$n-start.png" --level "$n" --frames 120 --screen 780x1688 >/dev/null 2>&1
  xvfb-run -a "$game" --screenshot "$shots/$n-mid.png" --level "$n" --frames 2400 --screen 780x1688 --autoplay >/dev/null 2>&1
  tiles+=(-label "Level $n start" "$shots/$n-start.png" -label "Level $n mid-play" "$shots/$n-mid.png")
done
mkdir -p docs
montage "${tiles[@]}" -depth 8 -tile 4x -geometry 234x506+6+6 -font DejaVu-Sans -pointsize 16 -background '#f4f1ea' docs/islands.png
echo "docs/islands.png: $levels levels"
