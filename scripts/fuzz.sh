#!/usr/bin/env bash
# Fuzzing with libFuzzer (clang, with AddressSanitizer and UndefinedBehaviorSanitizer).
#   scripts/fuzz.sh TARGET SECONDS   a campaign on one target (list the targets with: scripts/fuzz.sh list)
#   scripts/fuzz.sh replay           runs every target once over its seed corpus (what CI does)
# The targets are built into build-fuzz/ (or $IMAGESAVER_FUZZ_BUILD_DIR). A campaign starts from the seeds in
# tests/fuzz/corpus/TARGET, keeps what it adds in BUILD/corpus/TARGET and an input that fails in
# BUILD/findings/TARGET, and ends by printing its number of executions.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${IMAGESAVER_FUZZ_BUILD_DIR:-$root/build-fuzz}
seeds=$root/tests/fuzz/corpus
targets=(settings_fuzz media_list_fuzz picture_jpg_fuzz picture_gif_fuzz picture_bmp_fuzz picture_png_fuzz
         decoder_fuzz)

usage() {
  echo "usage: scripts/fuzz.sh TARGET SECONDS | replay | list" >&2
  exit 2
}

build_targets() {
  local flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DIMAGESAVER_BUILD_FUZZ=ON -DIMAGESAVER_BUILD_TESTS=OFF -DIMAGESAVER_BUILD_BENCH=OFF -DIMAGESAVER_WERROR=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$build" --target fuzz_targets
}

# Library code the sanitizers cannot see into (Qt, GStreamer, fontconfig) keeps allocations for the life of
# the process; the leak check reports only what the target's own code loses.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# The targets write their input to a file (the settings file is even saved, with its fsync): a folder in
# memory keeps the disk out of the count of executions.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

case "${1:-}" in
  list)
    printf '%s\n' "${targets[@]}"
    ;;
  replay)
    build_targets
    for target in "${targets[@]}"; do
      mapfile -t inputs < <(find "$seeds/$target" -type f | sort)
      [ "${#inputs[@]}" -gt 0 ] || { echo "no seeds for $target" >&2; exit 1; }
      "$build/bin/$target" "${inputs[@]}" >"$build/replay-$target.log" 2>&1 ||
        { cat "$build/replay-$target.log" >&2; echo "replay of $target failed" >&2; exit 1; }
      echo "replay $target: ${#inputs[@]} inputs"
    done
    ;;
  *)
    target=$1 seconds=${2:-}
    [[ " ${targets[*]} " == *" $target "* && "$seconds" =~ ^[0-9]+$ ]] || usage
    build_targets
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    log=$build/fuzz-$target.log
    status=0
    "$build/bin/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" "$seeds/$target" >"$log" 2>&1 || status=$?
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ +DONE' "$log" || true
    findings=$(find "$build/findings/$target" -type f | wc -l)
    echo "$target: $findings finding(s) in $build/findings/$target; log $log"
    exit "$status"
    ;;
esac
