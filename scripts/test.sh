#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (unit, widget and end-to-end) through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${IMAGESAVER_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/check-layers.sh"
"$root/scripts/check-format.sh"
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --timeout 300 -j2
