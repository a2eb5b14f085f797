#!/usr/bin/env bash
# Checks that every C++ source and header of the tree is formatted as
# .clang-format says (clang-format's dry run: a file it would change fails
# the check, naming the lines). With --fix, formats them in place instead.
# The tree's own rule for the virtual cash register's layers is checked too:
# inside emulator/ no header is included by its path, so a layer reaches
# only the folders the layers below it publish.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
if [ -z "$CLANG_FORMAT" ]; then
  echo "check-format: clang-format not found (bash scripts/setup.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(find driver common emulator bench wizard tests benchmarks fuzz \
                       -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "${1:-}" = "--fix" ]; then
  "$CLANG_FORMAT" -i "${files[@]}"
  exit 0
fi

status=0
if ! "$CLANG_FORMAT" --dry-run --Werror "${files[@]}"; then
  echo "check-format: the files above are not formatted; run: bash scripts/check-format.sh --fix" >&2
  status=1
fi
if grep -rn --include='*.cpp' --include='*.h' '#include "emulator/' emulator; then
  echo "check-format: inside emulator/ include headers by their bare name (the layers publish their folders)" >&2
  status=1
fi
exit $status
