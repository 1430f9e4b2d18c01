#!/usr/bin/env bash
# Configures and builds the sanitized tree shared by `scripts/test.sh --sanitize` and
# `scripts/fuzz.sh`: clang, AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer
# targets beside the tests, so one build serves both.
#   scripts/sanitized-build.sh BUILD_DIR [TARGET...]      (default: every target)
# Optimised at -O1 with line tables only: about three times quicker to build than the usual
# flags, and still fast enough to run the tests and to fuzz.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
shift

# The build runs tools of its own (the icon painter, the word cache), headless, so the sanitizers'
# options for headless runs hold for the build as well.
source "$root/scripts/sanitizer-env.sh"
source "$root/scripts/jobs.sh"

flags="-O1 -gline-tables-only"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DNURVELO_SANITIZE=ON -DNURVELO_BUILD_FUZZ=ON -DNURVELO_BUILD_BENCH=OFF >/dev/null
if [[ $# -gt 0 ]]; then
  targets=()
  for target in "$@"; do
    targets+=(--target "$target")
  done
  ASAN_OPTIONS=$headless_asan_options cmake --build "$build" -j"$jobs" "${targets[@]}"
else
  ASAN_OPTIONS=$headless_asan_options cmake --build "$build" -j"$jobs"
fi
