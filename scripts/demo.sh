#!/usr/bin/env bash
# Installs what is needed, builds, and runs the saver on the bundled sample show: full screen on $DISPLAY
# (a key or a click ends it), or, without a display, for a few seconds on a virtual X display (Xvfb),
# writing screenshots of it to a folder that it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${IMAGESAVER_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

saver="$build/sample/Sample Show"
echo
echo "== The sample saver: $saver"
echo "== Its pictures and music, as the saver resolves them:"
"$build/bin/imagesaver-tool" media "$saver"
echo

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "== Running the sample show full screen on $DISPLAY; press a key or click to end it."
  exec "$saver" /s
fi

shots="$build/demo-screenshots"
rm -rf "$shots"
mkdir -p "$shots"
runtime=$(mktemp -d)
chmod 700 "$runtime"
# The server writes its display number to the pipe; $! is the server itself (the substitution execs it),
# so the clean-up stops this server and no other.
exec 3< <(exec Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp 4>&1 2>/dev/null)
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$runtime"; }
trap cleanup EXIT
read -r -t 10 number <&3 || { echo "demo: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number" XDG_RUNTIME_DIR="$runtime" IMAGESAVER_AUDIO_SINK=fakesink MPEGDLL_OUTPUT=test

echo "== No display: running the sample show on the virtual display $DISPLAY for a few seconds."
"$saver" /s &
saver_pid=$!
for i in 1 2 3 4 5 6; do
  sleep 1.5
  import -window root "$shots/show-$i.png"
done
xdotool key space
for _ in $(seq 1 50); do kill -0 "$saver_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$saver_pid" 2>/dev/null; then
  kill "$saver_pid"
  echo "demo: the saver did not end on a key press" >&2
  exit 1
fi
wait "$saver_pid" || true
echo "== A key press ended the saver. Screenshots of the show are in: $shots"
ls "$shots"
