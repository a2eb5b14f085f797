#!/usr/bin/env bash
# Sets up, checks the formatting (scripts/check-format.sh), builds and runs
# every test (offscreen), three times over:
#   build/       the normal build;
#   build-asan/  the same tests built with AddressSanitizer and
#                UndefinedBehaviorSanitizer (a sanitizer report fails them);
#   build-fuzz/  each fuzz target of fuzz/ for a few seconds from its seeds
#                (clang's libFuzzer, with the same sanitizers).
# docs/testing.md describes the checked builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The layout first: an unformatted file fails the run before any build.
bash scripts/check-format.sh

run_tests() {
  # Tests keep their settings and device memory in a throw-away home.
  (
    export QT_QPA_PLATFORM=offscreen
    export XDG_CONFIG_HOME="$(mktemp -d)" XDG_DATA_HOME="$(mktemp -d)" XDG_RUNTIME_DIR="$(mktemp -d)"
    chmod 700 "$XDG_RUNTIME_DIR"
    ctest --test-dir "$1" --output-on-failure -j"$(nproc)" --timeout 600
  )
}

bash scripts/build.sh
run_tests "${BUILD_DIR:-build}"

# Unoptimised: the sanitizers' reports read best, and it builds fastest.
BUILD_DIR=build-asan BUILD_TYPE=Debug bash scripts/build.sh -DKELVAR_SANITIZE=ON
run_tests build-asan

bash scripts/fuzz.sh test
