#!/usr/bin/env bash
# Builds the 32-bit library and the driver program on a fresh machine, then runs the main job:
# the driver calls the library's exports on built-in sample data and writes the results as BMP
# files into ostrel-output/ (override with the first argument).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_ROOT:-$root/build}/i386"
out="${1:-$root/ostrel-output}"

"$root/tools/install_deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i386.cmake"
cmake --build "$build" -j "$(nproc)" --target ostrel ostrel_driver
"$build/tools/ostrel_driver" "$build/ostrel/libostrel.so" "$out"
