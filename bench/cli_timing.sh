#!/usr/bin/env bash
# Whole-process timing of the command line: wall clock and CPU time (task-clock) of each command,
# averaged over several runs by `perf stat` (Debian package linux-perf), and the load average.
#
#   bench/cli_timing.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: cli_timing.sh BUILD_DIR [RUNS]}
runs=${2:-20}
cli="$build/bin/nurvelo-cli"
command -v perf >/dev/null || { echo "perf is missing (apt-get install linux-perf)" >&2; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
measure() {
  local stats
  stats=$(perf stat -r "$runs" -x, -e task-clock "$cli" "$@" 2>&1 >/dev/null) || true
  local cpu wall
  cpu=$(awk -F, '/task-clock/ {printf "%.1f", $1}' <<<"$stats")
  wall=$( { perf stat -r "$runs" "$cli" "$@" 2>&1 >/dev/null || true; } |
    awk '/seconds time elapsed/ {printf "%.1f", $1 * 1000}')
  printf '%-40s wall %7s ms   cpu %7s ms\n' "nurvelo-cli $*" "$wall" "$cpu"
}
measure search 'قل هو' --json
measure search ا --json
measure search الله --json
measure stats الله --json
measure stats ا --json
measure stats '#الرحمان' --json
measure normalize ا
