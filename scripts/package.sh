#!/usr/bin/env bash
# Builds the Debian package of both programs (install what is needed, build,
# then CPack): build/package/kelvar-tools_<version>_<arch>.deb. Install it
# with `apt install ./build/package/kelvar-tools_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cpack --config build/CPackConfig.cmake -B build/package
ls -1 build/package/*.deb
