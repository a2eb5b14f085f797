#!/usr/bin/env bash
# Sets up, builds and starts the driver test bench on the bundled virtual
# cash register. Without a display it runs inside a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BIN="${BUILD_DIR:-build}/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting the test bench inside xvfb-run"
  exec xvfb-run -a "$BIN/KelvarTst" "$@"
fi
exec "$BIN/KelvarTst" "$@"
