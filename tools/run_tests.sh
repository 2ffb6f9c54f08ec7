#!/usr/bin/env bash
# Builds and runs every test on a fresh machine:
#   1. the 32-bit deliverable (i386, SSE2) with its tests,
#   2. the 32-bit build with AddressSanitizer and UndefinedBehaviorSanitizer, the same tests: the
#      one run that checks size arithmetic with the deliverable's own 32-bit sizes,
#   3. the 64-bit build with AddressSanitizer and UndefinedBehaviorSanitizer, the same tests
#      and Brenvik's,
#   4. the libFuzzer targets (clang, sanitizers), each run for a bounded time from its seed corpus.
# Build trees go to build/ (override with BUILD_ROOT). FUZZ_SECONDS sets the fuzzing time of each
# target (0 skips fuzzing).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${BUILD_ROOT:-$root/build}"
fuzz_seconds="${FUZZ_SECONDS:-60}"
jobs="$(nproc)"
sanitizer_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
               UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

"$root/tools/install_deps.sh"

echo "== 32-bit library and tests"
cmake -S "$root" -B "$build_root/i386" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i386.cmake"
cmake --build "$build_root/i386" -j "$jobs"
ctest --test-dir "$build_root/i386" -j "$jobs" --output-on-failure --timeout 600 \
  | tee "$build_root/i386-ctest.log"

echo "== 32-bit build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$build_root/i386-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i386.cmake" -DOSTREL_SANITIZE=ON
cmake --build "$build_root/i386-asan" -j "$jobs"
env "${sanitizer_env[@]}" \
  ctest --test-dir "$build_root/i386-asan" -j "$jobs" --output-on-failure --timeout 900 \
  | tee "$build_root/i386-asan-ctest.log"

echo "== 64-bit build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$build_root/asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_SANITIZE=ON
cmake --build "$build_root/asan" -j "$jobs"
env "${sanitizer_env[@]}" \
  ctest --test-dir "$build_root/asan" -j "$jobs" --output-on-failure --timeout 900 \
  | tee "$build_root/asan-ctest.log"

if [ "$fuzz_seconds" != "0" ]; then
  echo "== fuzz targets, ${fuzz_seconds} s each"
  cmake -S "$root" -B "$build_root/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DOSTREL_FUZZ=ON -DOSTREL_TESTS=OFF
  cmake --build "$build_root/fuzz" -j "$jobs" --target ostrel_fuzzers
  "$root/tools/run_fuzzers.sh" "$build_root/fuzz" "$fuzz_seconds"
fi
# One closing line for the three test runs (a failing run has stopped the script before this).
passed=$(cat "$build_root"/{i386,i386-asan,asan}-ctest.log \
  | sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' | awk '{s += $1} END {print s + 0}')
echo "tests: ${passed} passed, 0 failed"
