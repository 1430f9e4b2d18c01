#!/usr/bin/env bash
# Fuzzing for developers: builds the fuzz targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each one for SECONDS from its seed corpus in
# fuzz/corpus/<target>, from a random starting point each time. Given the tree of
# `scripts/test.sh --sanitize`, it reuses that build. New inputs it finds go to a scratch folder,
# so the repository's seeds stay as they are. CI runs scripts/fuzz-ci.sh instead, which repeats.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [BUILD_DIR]      (default: 60 s, build-asan)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build-asan}
source "$root/scripts/fuzz-common.sh"

# The JSON target's memory grows as long as one process runs (by 2 to 3 MB a second after a
# first 450 MB; LeakSanitizer finds no lost block, so it is memory held, not lost, and no
# suppression helps): it runs in libFuzzer's fork mode, whose child
# processes each live for a few seconds at first and never more than 300 s, so its memory stays
# bounded however long the run.
declare -A fork_mode=([json]=1)

status=0
for seeds in "$root"/fuzz/corpus/*/; do
  target=$(basename "$seeds")
  scratch=$(mktemp -d)
  cp -r "$seeds". "$scratch"/
  fuzz_args "$target"
  if [[ -n ${fork_mode[$target]:-} ]]; then
    args+=(-fork=1)
  fi
  echo "fuzz: $target for $seconds s"
  if ! ASAN_OPTIONS="detect_leaks=$leaks" "$build/bin/fuzz_$target" -max_total_time="$seconds" \
       -print_final_stats=1 "${args[@]}" "$scratch" 2>"$build/$target.log"; then
    status=1
    tail -n 40 "$build/$target.log"
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$build/$target.log" | tail -n 3
  rm -rf "$scratch"
done
exit $status
