#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and
# runs each one from its seed corpus in fuzz/corpus/<target>. Given the tree of
# `scripts/test.sh --sanitize`, it reuses that build. New inputs it finds go to a
# scratch folder, so the repository's seeds stay as they are.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [BUILD_DIR]      (default: 60 s, build-asan)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build-asan}

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/fetch-corpus.sh"
bash "$root/scripts/sanitized-build.sh" "$build" fuzz_query fuzz_json fuzz_csv fuzz_archive

source "$root/scripts/sanitizer-env.sh"
status=0
for seeds in "$root"/fuzz/corpus/*/; do
  target=$(basename "$seeds")
  scratch=$(mktemp -d)
  cp -r "$seeds". "$scratch"/
  args=(-max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/$target-")
  if [[ -f "$root/fuzz/$target.dict" ]]; then
    args+=(-dict="$root/fuzz/$target.dict")
  fi
  if [[ -f "$root/fuzz/$target.options" ]]; then
    while read -r option; do
      if [[ -n $option && $option != \#* ]]; then
        args+=("$option")
      fi
    done <"$root/fuzz/$target.options"
  fi
  # A target that turns per-input leak checks off also needs the check at exit off.
  leaks=1
  if [[ " ${args[*]} " == *" -detect_leaks=0 "* ]]; then
    leaks=0
  fi
  echo "fuzz: $target for $seconds s"
  if ! ASAN_OPTIONS="detect_leaks=$leaks" "$build/bin/fuzz_$target" "${args[@]}" "$scratch" \
       2>"$build/$target.log"; then
    status=1
    tail -n 40 "$build/$target.log"
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$build/$target.log" | tail -n 3
  rm -rf "$scratch"
done
exit $status
