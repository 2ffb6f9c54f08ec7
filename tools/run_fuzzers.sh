#!/usr/bin/env bash
# run_fuzzers.sh BUILD_DIR SECONDS: runs every fuzz target of the build for SECONDS, starting
# from the seed corpus that the target's seed writer (if any) puts in BUILD_DIR/corpus/<target>.
set -euo pipefail
build="$1"
seconds="$2"
shopt -s nullglob
found=0
for target in "$build"/ostrel/*_fuzz; do
  [ -x "$target" ] || continue
  found=1
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  if [ -x "$build/ostrel/${name%_fuzz}_seeds" ]; then
    "$build/ostrel/${name%_fuzz}_seeds" "$corpus"
  fi
  echo "-- $name for ${seconds} s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 12
done
[ "$found" -eq 1 ] || echo "no fuzz targets yet"
