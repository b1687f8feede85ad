#!/usr/bin/env bash
# Our transition frames side by side with FFmpeg's xfade filter, in one run on the same two 1920x1080
# pictures. FFmpeg runs single-threaded; each picture is decoded once and repeated by the loop filter. Its
# cost per transition frame is the processor time of the graph with the transition minus the same graph
# passing the first input through null, divided by the frames. Ours is the average frame of a transition
# (restore + effect over Progress 1 to 99) from effects_bench's AveragedFrame. Prints the ratio per pair;
# pairs whose effect is not built yet are skipped.
# Usage: bench/compare_xfade.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bench=$build/bin/effects_bench
[ -x "$bench" ] || { echo "compare_xfade.sh: $bench not built (cmake --build $build --target effects_bench)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "compare_xfade.sh: ffmpeg is not installed (scripts/install-deps.sh)" >&2; exit 1; }

# xfade transition, our effect index.
pairs=(fade:118 wipeleft:6 wiperight:5 slideleft:3 slideup:20 circleopen:84 dissolve:127 radial:143)
frames=250
rate=25
repeats=3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -nostdin -loglevel error -threads 1 -filter_threads 1 -filter_complex_threads 1)

# Two photo-like pictures with detail everywhere, as 24-bit BMP files both sides can read.
"${ff[@]}" -f lavfi -i "testsrc2=size=1920x1080:rate=1" -frames:v 1 -pix_fmt bgr24 "$work/old.bmp"
"${ff[@]}" -f lavfi -i "mandelbrot=size=1920x1080:rate=1" -frames:v 1 -pix_fmt bgr24 "$work/new.bmp"

# The processor time (user + system, seconds) of the best of $repeats runs of one filter graph.
graph_seconds() {
  local graph=$1 best="" t
  for _ in $(seq "$repeats"); do
    t=$( { TIMEFORMAT='%3U %3S'; time "${ff[@]}" -i "$work/old.bmp" -i "$work/new.bmp" \
      -filter_complex "$graph" -map '[out]' -f null - ; } 2>&1 | tail -n 1 | awk '{ print $1 + $2 }')
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

inputs="[0:v]format=gbrp,loop=loop=-1:size=1,setpts=N/$rate/TB,trim=end_frame=$frames[a];\
[1:v]format=gbrp,loop=loop=-1:size=1,setpts=N/$rate/TB,trim=end_frame=$frames[b]"
duration=$(awk -v f="$frames" -v r="$rate" 'BEGIN { printf "%.3f", f / r }')
baseline=$(graph_seconds "$inputs;[a]null[out];[b]nullsink")

# Our average frame per effect, in microseconds of processor time.
ours=$(IMAGESAVER_BENCH_OLD="$work/old.bmp" IMAGESAVER_BENCH_NEW="$work/new.bmp" \
  "$bench" --benchmark_filter='^AveragedFrame/' --benchmark_format=csv --benchmark_min_time=0.2 2>/dev/null |
  awk -F, '/^"AveragedFrame\// { gsub(/"/, "", $1); split($1, n, "/"); print n[2], $4 }')

printf '%-12s %6s %14s %14s %8s\n' xfade effect "xfade us/frm" "ours us/frm" ratio
for pair in "${pairs[@]}"; do
  name=${pair%%:*}
  index=${pair##*:}
  our=$(awk -v i="$index" '$1 == i { print $2 }' <<<"$ours")
  if [ -z "$our" ]; then
    printf '%-12s %6s %s\n' "$name" "$index" "skipped: effect not built"
    continue
  fi
  with=$(graph_seconds "$inputs;[a][b]xfade=transition=$name:duration=$duration:offset=0[out]")
  theirs=$(awk -v w="$with" -v b="$baseline" -v f="$frames" 'BEGIN { printf "%.1f", (w - b) * 1e6 / f }')
  ratio=$(awk -v t="$theirs" -v o="$our" 'BEGIN { printf "%.1f", t / o }')
  printf '%-12s %6s %14s %14.1f %7sx\n' "$name" "$index" "$theirs" "$our" "$ratio"
done
