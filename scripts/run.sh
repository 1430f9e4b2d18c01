#!/usr/bin/env bash
# Installs what is missing, fetches the Quran text packages, builds in Release and starts Nurvelo.
#   scripts/run.sh [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-release

source "$root/scripts/jobs.sh"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/fetch-corpus.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNURVELO_BUILD_TESTS=OFF
cmake --build "$build" -j"$jobs" --target nurvelo nurvelo-cli
exec "$build/bin/nurvelo" "$@"
