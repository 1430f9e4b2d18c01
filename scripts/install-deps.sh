#!/usr/bin/env bash
# Installs the Debian packages Nurvelo needs to build, run and test.
# Packages (or tools already on the PATH) that are present are left alone.
set -euo pipefail

packages=(
  # build
  cmake g++ pkg-config git
  # Qt 5 (Svg only paints the scalable icon at build time)
  qtbase5-dev libqt5sql5-sqlite libqt5svg5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins
  # Qt Charts: the search statistics window
  libqt5charts5-dev
  gstreamer1.0-plugins-good
  qtwebengine5-dev
  # libraries
  libzip-dev libcsv-dev
  # benchmarks, and the profiler bench/cli_timing.sh uses
  libbenchmark-dev linux-perf
  # the sanitized build and the fuzz targets (libFuzzer comes with clang's runtime libraries)
  clang libclang-rt-14-dev
  # runtime fonts: the verses, and the Bengali, Urdu and Chinese translations
  fonts-hosny-amiri fonts-noto-core fonts-noto-cjk
  # fetching the Quran text packages
  nodejs npm
  # manual pages, the Debian package and its checks
  scdoc dpkg-dev file lintian desktop-file-utils appstream man-db
  # tests: offscreen WebEngine, audio fixtures, database checks
  xvfb xauth libgl1-mesa-dri
  sox libsox-fmt-mp3
  sqlite3
  # tests: an archive reader independent of ours
  unzip
)

# Tools that count as present when a command of that name is already on the PATH.
declare -A tool_for=([cmake]=cmake [g++]=g++ [git]=git [pkg-config]=pkg-config
                     [nodejs]=node [npm]=npm [sqlite3]=sqlite3 [sox]=sox [scdoc]=scdoc
                     [file]=file [lintian]=lintian [desktop-file-utils]=desktop-file-validate
                     [appstream]=appstreamcli [man-db]=man
                     [unzip]=unzip [clang]=clang++ [linux-perf]=perf)

missing=()
for p in "${packages[@]}"; do
  if [[ -n "${tool_for[$p]:-}" ]] && command -v "${tool_for[$p]}" >/dev/null 2>&1; then
    continue
  fi
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    continue
  fi
  missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
