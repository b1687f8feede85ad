#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own. The layers, bottom to top, are the
# folders under src/ (layers on one line are peers and do not include each other); tools/ sits on top.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=([raster]=0 [platform]=1 [store]=2 [transition]=3 [music]=3 [show]=4 [dialog]=4 [app]=5 [tools]=5)

status=0
while IFS= read -r line; do
  file=${line%%:*}
  target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"${line#*:}")
  case $file in
    src/*) own=$(cut -d/ -f2 <<<"$file") ;;
    tools/*) own=tools ;;
  esac
  [[ -v rank[$target] ]] || continue
  if [[ $target != "$own" && ${rank[$target]} -ge ${rank[$own]} ]]; then
    echo "layer violation: $file (${own}) includes from ${target}: ${line#*:}"
    status=1
  fi
done < <(grep -rHE '^\s*#\s*include "[a-z_]+/' src tools)
# The raster layer and the effects draw on bitmaps only: no Qt and no operating-system headers there.
while IFS= read -r line; do
  echo "no Qt or OS headers in raster/ and transition/effects/: $line"
  status=1
done < <(grep -rHE '^\s*#\s*include <(Q|X11/|xcb/|gst/|sys/|unistd|dlfcn|fcntl)' src/raster src/transition/effects || true)
if [[ $status -eq 0 ]]; then echo "layers: every include points down"; fi
exit $status
