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
  # The build runs tools of its own (the icon painter, the word cache), so the options hold for
  # the build as well. Full allocation stacks let the one known Qt leak be matched by name.
  export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNURVELO_SANITIZE=ON \
    -DNURVELO_BUILD_BENCH=OFF
  cmake --build "$build" -j2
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
