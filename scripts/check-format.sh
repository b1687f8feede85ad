#!/usr/bin/env bash
# Fails when a C or C++ source file differs from what clang-format makes of it with the project's
# .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/imagesaver-format.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/imagesaver-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/imagesaver-format.$$
  echo "run: clang-format -i FILE"
  exit 1
fi
rm -f /tmp/imagesaver-format.$$
echo "format: every file as .clang-format says"
