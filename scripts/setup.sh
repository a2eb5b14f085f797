#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the run need
# (clang with its libFuzzer and sanitizer run-times and llvm-symbolizer for
# the fuzz targets; g++'s sanitizer run-times come with build-essential;
# rsvg-convert and help2man for the icons and manual pages the build makes;
# lintian for the package test).
# Idempotent: does nothing when all are present. Run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libsqlite3-dev libzxing-dev zlib1g-dev gettext
  qt6-translations-l10n xvfb xauth fonts-dejavu-core
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14
  dpkg-dev file desktop-file-utils librsvg2-bin help2man lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages (${missing[*]}); run this script as root" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
