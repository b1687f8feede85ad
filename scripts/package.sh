#!/usr/bin/env bash
# Installs what is needed, builds, and makes the Debian package of the saver, the tool, the decoder library
# and the man pages in build/ (or $IMAGESAVER_BUILD_DIR); prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${IMAGESAVER_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
cpack -G DEB >/dev/null
ls "$build"/imagesaver_*.deb
