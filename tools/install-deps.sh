#!/usr/bin/env bash
# Installs the Debian and npm packages the build and the tests need, once.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libglm-dev nlohmann-json3-dev libstb-dev libgles-dev libegl-dev
  fonts-dejavu-core fonts-noto-cjk emscripten chromium xvfb xauth imagemagick sox clang-14 libclang-rt-14-dev clang-format-14)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from another packaging that bundles npm; ask for the commands.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Browser tests drive Debian's chromium through playwright-core (no browser download);
# make bench-web also runs three.js.
if [ -f tests/web/package.json ] && { [ ! -d tests/web/node_modules/playwright-core ] ||
  [ ! -d tests/web/node_modules/three ]; }; then
  (cd tests/web && npm install --no-audit --no-fund --silent)
fi
