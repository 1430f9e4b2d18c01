# Sourced by the scripts that build or test: sets `jobs` to the number of parallel jobs, as many
# as the machine has cores (at least two). NURVELO_JOBS overrides it, for a machine shared with
# other builds.
jobs=${NURVELO_JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! [[ $jobs =~ ^[0-9]+$ ]] || ((jobs < 2)); then
  jobs=2
fi
