#!/usr/bin/env bash
# Configures and builds the project into ./build (or $BUILD_DIR).
# Arguments are passed to the configure step (e.g. -DKELVAR_SANITIZE=ON);
# $BUILD_TARGET builds one target instead of all.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
