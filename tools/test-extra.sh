#!/usr/bin/env bash
# The tests ctest can't run: the desktop program in a real window under Xvfb, and the web
# build: its download against the budget, and the game in headless Chromium. Run by `make test` after ctest. Anything missing or broken
# fails the run; nothing is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-release}"
failed=()

section() { printf '\n== %s ==\n' "$1"; }

section "desktop smoke test"
bash tests/desktop/smoke.sh "build/$preset/apps/tidyisles/tidyisles" || failed+=("desktop smoke test")

section "web build"
if bash tools/build-web.sh; then
  section "web download budget"
  node tools/web-size.mjs build/web/apps/web || failed+=("web download budget")
  section "browser test"
  [ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/three ] || (cd tests/web && npm install --no-audit --no-fund --silent)
  (cd tests/web && node --test browser.test.mjs pack-assets.test.mjs) || failed+=("browser test")
  section "browser benchmark smoke test (tiny scenes, no timing checked)"
  bash tools/bench-web.sh --smoke || failed+=("browser benchmark smoke test")
else
  failed+=("web build")
fi

echo
if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "desktop and browser tests passed"
