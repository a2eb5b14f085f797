#!/usr/bin/env bash
# Builds the Debian package of both programs (install what is needed, build,
# then CPack): build-package/package/kelvar-tools_<version>_<arch>.deb.
# Install it with `apt install ./build-package/package/kelvar-tools_*.deb`.
#
# The package has a build folder of its own ($PACKAGE_BUILD_DIR, default
# build-package), configured for /usr with Debian's hardening flags, and
# builds only what is shipped: never a sanitizer or fuzz build, whatever
# folder those use, and never the tests' build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${PACKAGE_BUILD_DIR:-build-package}
case "$BUILD_DIR" in
  build | build-asan | build-fuzz)
    echo "package: $BUILD_DIR is another build's folder; the package needs its own" >&2
    exit 2 ;;
esac
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DKELVAR_SANITIZE=OFF -DKELVAR_FUZZ=OFF -DKELVAR_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
rm -f "$BUILD_DIR"/package/*.deb
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package"
ls -1 "$BUILD_DIR"/package/*.deb
