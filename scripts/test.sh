#!/usr/bin/env bash
# Installs what is missing, fetches the Quran text packages, builds everything and runs the tests.
#   scripts/test.sh [BUILD_DIR]               (default: build)
#   scripts/test.sh --sanitize [BUILD_DIR]    (default: build-asan) the same code built with
#       AddressSanitizer and UndefinedBehaviorSanitizer; runs the core and GUI tests
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sanitize=0
if [[ ${1:-} == --sanitize ]]; then
  sanitize=1
  shift
fi

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/fetch-corpus.sh"

if [[ $sanitize -eq 1 ]]; then
  build=${1:-$root/build-asan}
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNURVELO_SANITIZE=ON \
    -DNURVELO_BUILD_BENCH=OFF
  cmake --build "$build" -j2
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir "$build" --output-on-failure -L 'core|gui'
  exit 0
fi

build=${1:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNURVELO_BUILD_BENCH=ON
cmake --build "$build" -j2
# WebEngine tests need a real X server; everything else runs offscreen.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a ctest --test-dir "$build" --output-on-failure
else
  ctest --test-dir "$build" --output-on-failure
fi
