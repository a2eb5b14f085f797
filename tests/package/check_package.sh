#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a temporary
# root and checks what an installation would give: the files in their
# places (manual pages, copyright, changelog, icons in every size, only the
# user's notes among the documents), dependencies computed, valid menu
# entries, manual pages that open, no lintian errors, and both programs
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
         usr/share/locale/en/LC_MESSAGES/KelvarTst.mo usr/share/regwise/ofd-templates \
         usr/share/man/man1/KelvarTst.1.gz usr/share/man/man1/Regwise.1.gz; do
  [ -e "$ROOT/$f" ] || fail "missing /$f"
done
for program in kelvartst regwise; do
  for size in 16 22 24 32 48 64 128 256; do
    png=usr/share/icons/hicolor/${size}x${size}/apps/$program.png
    [ -e "$ROOT/$png" ] || fail "missing /$png"
    file "$ROOT/$png" | grep -q "PNG image data, $size x $size," || fail "/$png is not a $size x $size PNG"
  done
done
COMPONENT=$(find "$ROOT/usr/lib" -path '*/kelvar/libTarvoVirtual.so' | head -n1)
[ -n "$COMPONENT" ] || fail "no component under /usr/lib/.../kelvar"

# The documents: the user's notes, the copyright file and the changelog,
# nothing of the developer guides.
DOC=usr/share/doc/kelvar-tools
docs=$(cd "$ROOT/$DOC" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$docs" = "./README.md ./changelog.Debian.gz ./copyright " ] || fail "/$DOC holds: $docs"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$ROOT/$DOC/copyright" ||
  fail "the copyright file is not in the machine-readable format"
# The changelog's latest entry is this package's version.
changelog_version=$(dpkg-parsechangelog -l "$ROOT/$DOC/changelog.Debian.gz" -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$DEB" Version)" ] || fail "the changelog is for $changelog_version"

# The manual pages open without a formatting warning, name the options and
# the component as packaged.
for program in KelvarTst Regwise; do
  page="$ROOT/usr/share/man/man1/$program.1.gz"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$page" 2>"$WORK/man.err") || fail "man -l $program failed"
  [ ! -s "$WORK/man.err" ] || fail "man -l $program warned: $(cat "$WORK/man.err")"
  for want in "--driver" "--lang" "${COMPONENT#"$ROOT"}"; do
    grep -qF -- "$want" <<<"$text" || fail "the manual page of $program lacks '$want'"
  done
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$ROOT"/usr/share/applications/*.desktop
fi

# No lintian errors (its warnings are shown).
if command -v lintian >/dev/null; then
  lintian --fail-on error --no-tag-display-limit "$DEB" || fail "lintian found errors"
fi

cd "$WORK"  # any working folder but the build tree
for program in KelvarTst Regwise; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$ROOT/usr/bin/$program" --version)
  # The program's version is the package's without the Debian revision.
  [ "$out" = "$program $(dpkg-deb -f "$DEB" Version | sed 's/-[^-]*$//')" ] || fail "$program --version said '$out'"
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
