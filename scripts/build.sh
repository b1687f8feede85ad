#!/usr/bin/env bash
# Configures and builds imagesaver into build/ (or $IMAGESAVER_BUILD_DIR) with CMake and Ninja.
# IMAGESAVER_BUILD_TYPE picks the build type (RelWithDebInfo unless set); warnings are errors here unless
# IMAGESAVER_WERROR=OFF. Extra arguments go to CMake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${IMAGESAVER_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${IMAGESAVER_BUILD_TYPE:-RelWithDebInfo}" \
  -DIMAGESAVER_WERROR="${IMAGESAVER_WERROR:-ON}" "$@" >/dev/null
cmake --build "$build"
