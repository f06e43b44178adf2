#!/usr/bin/env bash
# Starts the game: a desktop window when there is a display, else the web build served
# on 127.0.0.1:8080 (--lan: on every interface, for a phone on the same network).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/release/apps/tidyisles/tidyisles ]; then
  exec build/release/apps/tidyisles/tidyisles "$@"
fi
if [ -x tools/serve-web.sh ]; then
  exec bash tools/serve-web.sh "$@"
fi
exec build/release/apps/tidyisles/tidyisles --headless --level 1 --seconds 5 "$@"
