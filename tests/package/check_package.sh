#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a temporary
# root and checks what an installation would give: the files in their
# places, dependencies computed, valid menu entries, and both programs
# answering from the unpacked tree (from another working folder, without a
# display), the test bench starting its window offscreen.
# Usage: check_package.sh <build folder>
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() { echo "package check: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack failed"; }
DEB=$(ls "$WORK"/out/*.deb 2>/dev/null | head -n1)
[ -n "$DEB" ] || fail "no .deb produced"
echo "package: $(basename "$DEB")"

DEPENDS=$(dpkg-deb -f "$DEB" Depends)
echo "depends: $DEPENDS"
for dep in libc6 libqt6widgets6 libqt6core6 qt6-qpa-plugins; do
  grep -q "$dep" <<<"$DEPENDS" || fail "Depends lacks $dep"
done

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
for f in usr/bin/KelvarTst usr/bin/Regwise \
         usr/share/applications/kelvartst.desktop usr/share/applications/regwise.desktop \
         usr/share/icons/hicolor/scalable/apps/kelvartst.svg usr/share/icons/hicolor/scalable/apps/regwise.svg \
         usr/share/locale/en/LC_MESSAGES/KelvarTst.mo usr/share/doc/kelvar-tools/README.md \
         usr/share/regwise/ofd-templates; do
  [ -e "$ROOT/$f" ] || fail "missing /$f"
done
COMPONENT=$(find "$ROOT/usr/lib" -path '*/kelvar/libTarvoVirtual.so' | head -n1)
[ -n "$COMPONENT" ] || fail "no component under /usr/lib/.../kelvar"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$ROOT"/usr/share/applications/*.desktop
fi

cd "$WORK"  # any working folder but the build tree
for program in KelvarTst Regwise; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$ROOT/usr/bin/$program" --version)
  [ "$out" = "$program $(dpkg-deb -f "$DEB" Version)" ] || fail "$program --version said '$out'"
  # The default component the program found: the unpacked one (the help
  # names it; wrapped lines are joined back).
  help=$(env -u DISPLAY "$ROOT/usr/bin/$program" --help | tr -d ' \n')
  grep -qF "$(realpath "$COMPONENT")" <<<"$help" || fail "$program does not find its component: $help"
done

mkdir -m 700 "$WORK/run"
start=$(QT_QPA_PLATFORM=offscreen KELVAR_STARTUP_PROBE=1 HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/home/.config" \
        XDG_DATA_HOME="$WORK/home/.local/share" timeout 60 "$ROOT/usr/bin/KelvarTst" --lang en)
grep -q '^KELVAR_STARTUP widgets=' <<<"$start" || fail "KelvarTst did not start: $start"
echo "package check: passed"
