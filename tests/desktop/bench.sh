#!/usr/bin/env bash
# Native frame CPU time for 1,000, 10,000 and 50,000 instanced pieces: the desktop
# program draws a generated piece field in a window under Xvfb and reports its
# main-thread time per frame (engine frame plus GL submission; llvmpipe's rasterising
# threads are not in it).
#   tests/desktop/bench.sh [PROGRAM] [counts...]
set -euo pipefail
cd "$(dirname "$0")/../.."
program="${1:-build/release/apps/tidyisles/tidyisles}"
shift || true
counts=("$@")
((${#counts[@]})) || counts=(1000 10000 50000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in "${counts[@]}"; do
  node - "$n" >"$work/field.json" <<'JS'
const n = Number(process.argv[2]);
const side = Math.ceil(Math.sqrt(n)), spacing = 0.6, half = side * spacing / 2;
const shapes = ['box', 'sphere', 'cylinder'], colors = ['#eb4d47', '#facc40', '#4080eb'];
const objects = [
  {name: 'Main Camera', tag: 'MainCamera', transform: {position: [0, half * 2.6 + 4, -half * 1.6 - 4], rotation: [58, 0, 0]},
   components: [{type: 'Camera', isMain: true, farClipPlane: 1000}]},
  {name: 'Sun', transform: {rotation: [50, -30, 0]}, components: [{type: 'Light'}]},
];
for (let i = 0; i < n; ++i) {
  const k = i % 3;
  objects.push({name: 'Piece', transform: {position: [-half + (i % side) * spacing, 0.2, -half + Math.floor(i / side) * spacing]},
    components: [{type: 'MeshRenderer', mesh: {shape: shapes[k], size: [0.4, 0.4, 0.4], radius: 0.2, height: 0.4},
                  material: {color: colors[k]}}]});
}
process.stdout.write(JSON.stringify({objects}));
JS
  line=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --screenshot "$work/shot.png" --frames 121 \
    --scene "$work/field.json" --prefs "$work/prefs.json" 2>&1 | grep "Frame CPU" || true)
  [ -n "$line" ] || { echo "bench: the run with $n pieces failed" >&2; exit 1; }
  printf '%6d pieces: %s\n' "$n" "$line"
done
