#!/usr/bin/env bash
# The processor time per frame of whole transitions shown in a window on a private X server (Xvfb at
# 3840x2160, 24 bits), ours and the X server's: runs transition_bench's ShownTransitions benchmarks there.
# Usage: bench/xserver_frame_cpu.sh [build dir] [extra benchmark arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
bench=$build/bin/transition_bench
[ -x "$bench" ] || { echo "xserver_frame_cpu.sh: $bench not built (cmake --build $build --target transition_bench)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "xserver_frame_cpu.sh: Xvfb is not installed" >&2; exit 1; }

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

DISPLAY=$display QT_QPA_PLATFORM=xcb IMAGESAVER_XSERVER_PID=$server \
  "$bench" --benchmark_filter='ShownTransitions/.*3840x2160' "$@"
