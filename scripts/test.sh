#!/usr/bin/env bash
# Installs what is missing, fetches the Quran text packages, builds everything and runs the tests.
#   scripts/test.sh [BUILD_DIR]               (default: build)
#   scripts/test.sh --sanitize [BUILD_DIR]    (default: build-asan) the same code built by clang
#       with AddressSanitizer and UndefinedBehaviorSanitizer; runs the core and GUI tests
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sanitize=0
if [[ ${1:-} == --sanitize ]]; then
  sanitize=1
  shift
fi

source "$root/scripts/jobs.sh"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/fetch-corpus.sh"

if [[ $sanitize -eq 1 ]]; then
  build=${1:-$root/build-asan}
  bash "$root/scripts/sanitized-build.sh" "$build"
  source "$root/scripts/sanitizer-env.sh"
  # Each test keeps its files in a folder of its own, so they run at once. These labels run
  # offscreen, where full allocation stacks are safe.
  ASAN_OPTIONS=$headless_asan_options \
    ctest --test-dir "$build" -j"$jobs" --output-on-failure -L 'core|gui'
  exit 0
fi

build=${1:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNURVELO_BUILD_BENCH=ON
cmake --build "$build" -j"$jobs"
# WebEngine tests need a real X server; everything else runs offscreen.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a ctest --test-dir "$build" -j"$jobs" --output-on-failure
else
  ctest --test-dir "$build" -j"$jobs" --output-on-failure
fi
