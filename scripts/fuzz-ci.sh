#!/usr/bin/env bash
# The fuzz step of CI, which gives the same verdict for the same commit every time: each target
# runs every input of its seed corpus (fuzz/corpus/<target>) and every saved finding once, then a
# fixed number of mutations from a fixed seed. Saved findings are the files
# ../shared/fuzz-findings/<target>-*, where that folder lies beside the repository (or in
# NURVELO_FUZZ_FINDINGS, for a work tree that lies elsewhere); once a finding is fixed, it joins
# the target's seeds.
# Randomness is pinned: libFuzzer's -seed, Qt's hash seed, no address-space randomisation
# (libFuzzer keys its table of recent comparisons by code address), and no rereading of the
# corpus folder, which libFuzzer otherwise does by the clock.
#   scripts/fuzz-ci.sh [BUILD_DIR]      (default: build-asan)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-asan}
source "$root/scripts/fuzz-common.sh"

findings=${NURVELO_FUZZ_FINDINGS:-$root/../shared/fuzz-findings}
seed=20261215
# Mutations per target: 150 s to 170 s for the first four on a two-core machine that is busy,
# and about 20 s more each for the translations and the go-to line.
declare -A runs=([query]=150000 [json]=400000 [csv]=400000 [archive]=60000 [translation]=20000
                 [go_to]=50000)
export QT_HASH_SEED=0
no_aslr=(setarch "$(uname -m)" -R)

status=0
for seeds in "$root"/fuzz/corpus/*/; do
  target=$(basename "$seeds")
  fuzz_args "$target"
  inputs=("$seeds"*)
  for finding in "$findings"/"$target"-*; do
    if [[ -f $finding ]]; then
      inputs+=("$finding")
    fi
  done
  log=$build/$target-ci.log
  # Given files rather than a folder, libFuzzer runs each once and stops at the first failure.
  if ! ASAN_OPTIONS="detect_leaks=$leaks" "${no_aslr[@]}" "$build/bin/fuzz_$target" "${args[@]}" \
       "${inputs[@]}" >"$log" 2>&1; then
    echo "fuzz: $target: FAILED on a saved input"
    tail -n 40 "$log"
    status=1
    continue
  fi
  scratch=$(mktemp -d)
  cp "${inputs[@]}" "$scratch"/
  if ! ASAN_OPTIONS="detect_leaks=$leaks" "${no_aslr[@]}" "$build/bin/fuzz_$target" "${args[@]}" \
       -seed="$seed" -runs="${runs[$target]}" -reload=0 "$scratch" >"$log" 2>&1; then
    echo "fuzz: $target: FAILED after ${#inputs[@]} saved inputs, within ${runs[$target]} runs" \
         "from seed $seed"
    tail -n 40 "$log"
    status=1
  else
    # The last status line without its timings and memory: the same every run.
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed -E 's/ (lim|exec\/s|rss):.*//')
    echo "fuzz: $target: ${#inputs[@]} saved inputs passed; ${runs[$target]} runs from seed" \
         "$seed passed ($done_line)"
  fi
  rm -rf "$scratch"
done
exit $status
