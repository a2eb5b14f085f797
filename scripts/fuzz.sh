#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang into ./build-fuzz and runs them.
#
#   bash scripts/fuzz.sh                  every target for 600 s, one after another
#   bash scripts/fuzz.sh amount 3600      one target (fuzz/amount) for an hour
#   bash scripts/fuzz.sh all 60           every target for 60 s
#   bash scripts/fuzz.sh test             the short runs of the test command (CTest)
#
# A run starts from the target's committed seeds (fuzz/<name>/corpus) and
# keeps what it finds in build-fuzz/fuzz-work/<name>/corpus; an input that
# breaks a target is saved there as crash-* (or leak-*, timeout-*,
# oom-*), and the run fails. docs/testing.md says how to reproduce one and
# how to add inputs to the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=build-fuzz
CLANG=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
if [ -z "$CLANG" ]; then
  echo "fuzz: clang++ not found (bash scripts/setup.sh installs clang-14)" >&2
  exit 1
fi
BUILD_DIR=$BUILD_DIR BUILD_TARGET=fuzz_targets bash scripts/build.sh \
  -DKELVAR_FUZZ=ON -DCMAKE_CXX_COMPILER="$CLANG"

target=${1:-all}
if [ "$target" = test ]; then
  ctest --test-dir "$BUILD_DIR" -L fuzz --output-on-failure -j"$(nproc)"
  exit
fi
seconds=${2:-600}
if [ "$target" = all ]; then
  targets=$(cd fuzz && for d in */corpus; do echo "${d%/corpus}"; done)
else
  targets=$target
fi
# The run-time options the tests use (sanitizer suppressions, offscreen Qt).
source "$BUILD_DIR/fuzz-env.sh"
for name in $targets; do
  work=$BUILD_DIR/fuzz-work/$name
  mkdir -p "$work/corpus"
  echo "fuzz: $name for $seconds s"
  "$BUILD_DIR/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "fuzz/$name/corpus"
done
