# Sourced by scripts/fuzz.sh and scripts/fuzz-ci.sh: builds the fuzz targets in the sanitized tree
# and gathers each target's libFuzzer arguments. Expects $root and $build.
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/fetch-corpus.sh"
bash "$root/scripts/sanitized-build.sh" "$build" fuzz_query fuzz_json fuzz_csv fuzz_archive \
  fuzz_translation fuzz_go_to
source "$root/scripts/sanitizer-env.sh"

# fuzz_args TARGET: fills the array `args` with the arguments every run of TARGET takes (its
# dictionary and options), and sets `leaks` to the matching detect_leaks value.
fuzz_args() {
  local target=$1 option
  args=(-rss_limit_mb=2048 -artifact_prefix="$build/$target-")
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
}
