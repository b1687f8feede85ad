#!/usr/bin/env bash
# Installs what is needed, builds, and shows the bundled sample show.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${IMAGESAVER_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

saver="$build/sample/Sample Show"
echo
echo "== The sample saver: $saver"
echo "== Its settings, as the saver reads them:"
"$build/bin/imagesaver-tool" settings "$saver"
echo
echo "== Its pictures and music, as the saver resolves them:"
"$build/bin/imagesaver-tool" media "$saver"
echo
echo "The show's windows are not built yet: the saver reads the settings and lists above and ends quietly."
