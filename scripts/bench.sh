#!/usr/bin/env bash
# Builds the project and runs every benchmark program (build/bin/bench_*).
# Benchmarks print their figures; they never fail on a time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BIN="${BUILD_DIR:-build}/bin"
status=0
for program in "$BIN"/bench_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" || { echo "bench: $(basename "$program") failed" >&2; status=1; }
  echo
done
exit $status
