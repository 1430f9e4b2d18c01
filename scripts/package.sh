#!/usr/bin/env bash
# Builds the Debian package nurvelo_<version>_<arch>.deb and prints its path on the last line.
#
#   scripts/package.sh [--no-build] [BUILD_DIR]
#
# Without BUILD_DIR: installs what is missing, fetches the Quran text packages and configures a
# Release build in build-package (tests off, Debian's hardening flags). An existing BUILD_DIR is
# used as it is configured. The tree is then built (skipped with --no-build, for a tree that is
# known to be built, as the package test's is) and cpack installs it under /usr in a staging
# folder and writes the package into BUILD_DIR/package/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_first=yes
if [[ ${1:-} == --no-build ]]; then
  build_first=
  shift
fi
build=${1:-$root/build-package}
# Files and folders of the package get the usual modes whatever the caller's umask.
umask 022
source "$root/scripts/jobs.sh"

if [[ ! -f $build/CMakeCache.txt ]]; then
  bash "$root/scripts/install-deps.sh" >&2
  bash "$root/scripts/fetch-corpus.sh" >&2
  # Debian's hardening flags, as a package build uses them (CMake reads these once, when it
  # first configures the tree).
  if command -v dpkg-buildflags >/dev/null 2>&1; then
    CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
    export CXXFLAGS LDFLAGS
  fi
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNURVELO_BUILD_TESTS=OFF >&2
  build_first=yes
fi
build=$(cd "$build" && pwd)
if [[ -n $build_first ]]; then
  cmake --build "$build" -j"$jobs" >&2
fi

out=$build/package
rm -f "$out"/nurvelo_*.deb
(cd "$build" && cpack -G DEB -B "$out") >&2 || {
  echo "package: cpack failed; see $out/_CPack_Packages/*/DEB/*.log" >&2
  exit 1
}
debs=("$out"/nurvelo_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
  echo "package: cpack did not write one nurvelo_*.deb into $out" >&2
  exit 1
fi
echo "${debs[0]}"
