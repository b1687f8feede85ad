#!/usr/bin/env bash
# Builds imagesaver with sanitizers and runs tests under them.
#   scripts/sanitize.sh address [CTEST ARGS...]  AddressSanitizer + UndefinedBehaviorSanitizer, every test
#                                                (build-asan/)
#   scripts/sanitize.sh thread [CTEST ARGS...]   ThreadSanitizer, the tests of the parts that run threads
#                                                (build-tsan/)
# The build folder is $IMAGESAVER_SANITIZE_BUILD_DIR when set. Any finding fails the run. Extra arguments go
# to CTest (for example -R Profile to run fewer tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-}
shift || true
suppressions=$root/scripts/sanitizers

case "$kind" in
  address)
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    build=${IMAGESAVER_SANITIZE_BUILD_DIR:-$root/build-asan}
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$suppressions/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    tests=()
    ;;
  thread)
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    build=${IMAGESAVER_SANITIZE_BUILD_DIR:-$root/build-tsan}
    export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp}
    # The parts with threads of their own: the transition control and its animation thread, the MP3 player
    # and its decoder library, the sound player, and the music that drives them.
    tests=(-R 'Vorlascreen|MPEGPlayer|MpegDll|SoundPlayer|Music|NextTrack')
    ;;
  *)
    echo "usage: scripts/sanitize.sh address|thread [CTEST ARGS...]" >&2
    exit 2
    ;;
esac

IMAGESAVER_BUILD_DIR=$build IMAGESAVER_WERROR=OFF bash "$root/scripts/build.sh" -DIMAGESAVER_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags"
cd "$build"
ctest --output-on-failure --timeout 900 -j2 "${tests[@]}" "$@"
