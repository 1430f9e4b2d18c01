#!/usr/bin/env bash
# Builds the Debian package from a configured build tree (no second compile), checks its control
# fields, file list, desktop files and manual pages, runs lintian, installs it into a throw-away
# root, runs both installed programs there, including on a home folder that cannot be written,
# and removes it again.
#
#   test_package.sh BUILD_DIR SOURCE_DIR
#
# Installing with dpkg needs root; without it that step is skipped (and said so) and the programs
# run from the unpacked package instead. With NURVELO_PACKAGE_SYSTEM_INSTALL=1, as root on a
# disposable machine, the package is also installed into the system with apt-get and purged.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
app_id=org.kavron.Nurvelo
query=الله

work=$(mktemp -d)
gui_pid=
cleanup() {
  if [[ -n $gui_pid ]] && kill -0 "$gui_pid" 2>/dev/null; then
    kill "$gui_pid" 2>/dev/null || true
    wait "$gui_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

started=$SECONDS
step() { echo "== [$((SECONDS - started)) s] $*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() { echo "SKIP: $*"; }

# ---- the package and its control fields
step "building the package from $build"
deb=$(bash "$source/scripts/package.sh" --no-build "$build" | tail -n 1)
[[ -f $deb ]] || fail "scripts/package.sh did not name a package file (got \"$deb\")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "nurvelo_${version}_${arch}.deb" ]] ||
  fail "package file $(basename "$deb"), expected nurvelo_${version}_${arch}.deb"
echo "$deb: $(du -h "$deb" | cut -f1)"

step "control fields"
field() { dpkg-deb -f "$deb" "$1"; }
for pair in "Package=nurvelo" "Version=$version" "Architecture=$arch" "Section=text" \
            "Priority=optional"; do
  [[ $(field "${pair%%=*}") == "${pair#*=}" ]] || fail "${pair%%=*} is \"$(field "${pair%%=*}")\""
done
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\ ]+@[^\>\ ]+\>$ ]] ||
  fail "Maintainer \"$(field Maintainer)\" is not a name and an address"
[[ $(field Maintainer) != *"Debian package maintainer"* ]] || fail "Maintainer is CPack's default"
[[ -n $(field Homepage) ]] || fail "no Homepage"
description=$(field Description)
[[ $(head -n 1 <<<"$description") == "reader and search tool for the Arabic text of the Quran" ]] ||
  fail "Description synopsis is \"$(head -n 1 <<<"$description")\""
[[ $(wc -l <<<"$description") -ge 5 ]] || fail "the long description is missing"
depends=$(field Depends)
echo "Depends: $depends"
# libc6 and the Qt libraries come from dpkg-shlibdeps; the rest is loaded at run time.
for dep in libc6 libqt5core5a libqt5gui5 libqt5widgets5 libqt5sql5 libqt5multimedia5 \
           fonts-hosny-amiri libqt5sql5-sqlite libqt5multimedia5-plugins \
           gstreamer1.0-plugins-base gstreamer1.0-plugins-good libqt5webengine-data; do
  grep -Eq "(^|, )$dep( \(|,|$)" <<<"$depends" || fail "Depends lacks $dep"
done
# The fonts of the translations' scripts are recommended, not required.
recommends=$(field Recommends)
for dep in fonts-noto-core fonts-noto-cjk; do
  grep -Eq "(^|, )$dep( \(|,|$)" <<<"$recommends" || fail "Recommends lacks $dep"
done

# ---- the file list
step "file list"
dpkg-deb -c "$deb" >"$work/contents"
awk '{print $6}' "$work/contents" | sed 's|/$||' | sort >"$work/files"
expected=(
  ./usr/bin/nurvelo ./usr/bin/nurvelo-cli
  ./usr/share/nurvelo/icon.png ./usr/share/nurvelo/quran_words.cache
  ./usr/share/nurvelo/resources/quran_text/chapters.txt
  ./usr/share/nurvelo/resources/quran_text/uthmani.txt
  ./usr/share/nurvelo/resources/quran_text/simplified.txt
  ./usr/share/nurvelo/resources/quran_text/corpus.image
  ./usr/share/nurvelo/resources/divisions.txt
  ./usr/share/nurvelo/resources/mushaf.txt
  ./usr/share/nurvelo/fonts/uthmanic-hafs-v22.ttf
  "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml"
  "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  ./usr/share/man/man1/nurvelo.1.gz ./usr/share/man/man1/nurvelo-cli.1.gz
  ./usr/share/doc/nurvelo/copyright ./usr/share/doc/nurvelo/changelog.gz
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
# The help page ships once its source is in the tree.
[[ ! -f $source/resources/help/help_ar.html ]] ||
  expected+=(./usr/share/nurvelo/resources/help/help_ar.html)
for path in "${expected[@]}"; do
  grep -qxF -- "$path" "$work/files" || fail "the package lacks $path"
done
# The help window's browser engine is a private module of the program, in its own folder.
unexpected=$(grep -v -e '^\./usr/\(bin\|share\|lib/nurvelo\)\(/\|$\)' -e '^\./usr\(/lib\)\?$' \
  -e '^\.$' "$work/files" || true)
[[ -z $unexpected ]] || fail "files outside /usr/bin, /usr/lib/nurvelo and /usr/share: $unexpected"
[[ $(grep -c '^\./usr/bin/.' "$work/files") -eq 2 ]] || fail "more programs than the two in /usr/bin"
awk '$2 != "root/root" {bad = 1; print} END {exit bad}' "$work/contents" ||
  fail "files not owned by root"
echo "$(grep -c . "$work/files") entries"

# ---- what the package holds, unpacked without installing
step "desktop entry, software-centre listing, manual pages"
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
out=$(desktop-file-validate "$unpacked/usr/share/applications/$app_id.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate warns: $out"
# The mushaf font ships as its makers published it.
cmp -s "$unpacked/usr/share/nurvelo/fonts/uthmanic-hafs-v22.ttf" "$build/fonts/uthmanic-hafs-v22.ttf" ||
  fail "the packaged mushaf font differs from the one the build took from its package"
metainfo=$unpacked/usr/share/metainfo/$app_id.metainfo.xml
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
echo "$out"
! grep -Eq '^[EW]:' <<<"$out" || fail "appstreamcli reports errors or warnings"
release=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[[ $release == "$version" ]] || fail "the newest release in the listing is $release, not $version"
changelog=$(zcat "$unpacked/usr/share/doc/nurvelo/changelog.gz" | head -n 1)
[[ $changelog == "nurvelo ($version) "* ]] || fail "the changelog starts with \"$changelog\""

for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
             man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
done
# Every command of the help has its paragraph and an example in the manual.
cli_page=$(zcat "$unpacked/usr/share/man/man1/nurvelo-cli.1.gz")
examples=$(sed -n '/^\.SH EXAMPLES/,/^\.SH /p' <<<"$cli_page")
commands=$("$build/bin/nurvelo-cli" --help |
           awk '/^[^ ].*:$/ && /command/ {on = 1; next} /^[^ ]/ {on = 0} on && /^  [a-z]/ {print $1}')
[[ -n $commands ]] || fail "no commands in nurvelo-cli --help"
for command in $commands; do
  grep -q "^nurvelo-cli $command\\b" <<<"$examples" || fail "no example of \"$command\" in nurvelo-cli(1)"
done
echo "nurvelo-cli(1) has examples of:" $commands

# ---- lintian
step "lintian"
if command -v lintian >/dev/null 2>&1; then
  lintian_out=$(lintian --fail-on error --display-info "$deb" 2>&1) ||
    fail "lintian reports errors: $lintian_out"
  echo "${lintian_out:-no tags}"
else
  skip "lintian is not installed (scripts/install-deps.sh installs it)"
fi

# ---- the dependencies exist in this system's archive
step "dependencies resolve (apt-get --simulate)"
if out=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1); then
  grep -E '^(Inst|Conf) ' <<<"$out" | grep -v '^Conf nurvelo' | sed 's/^/  /' | head -n 40 || true
else
  fail "apt-get cannot install the package here: $out"
fi

# ---- install into a throw-away root
step "installing into a throw-away root"
root=$work/root
installed=
if [[ $(id -u) -eq 0 ]]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  # The throw-away root has no packages, so the dependencies are checked above instead.
  dpkg --root="$root" --force-depends -i "$deb" 2>&1 |
    grep -v -e 'depends on' -e 'dependency problems' -e 'not configured yet' -e 'not installed' || true
  [[ $(dpkg-query --root="$root" -W -f='${Status}' nurvelo 2>/dev/null) == *" installed" ]] ||
    fail "dpkg did not install the package into $root"
  installed=yes
  prefix=$root/usr
else
  skip "installing with dpkg needs root; running the programs from the unpacked package instead"
  prefix=$unpacked/usr
fi
# Other users must reach the installation (the read-only home case runs as nobody).
chmod 755 "$work"

step "installed nurvelo-cli search $query"
answer=$("$prefix/bin/nurvelo-cli" search "$query") || fail "nurvelo-cli search failed"
summary=$(tail -n 1 <<<"$answer")
[[ $summary =~ ^([0-9]+)\ verses,\ ([0-9]+)\ occurrences$ && ${BASH_REMATCH[1]} -gt 0 ]] ||
  fail "unexpected answer: $summary"
[[ $answer == "$("$build/bin/nurvelo-cli" search "$query")" ]] ||
  fail "the installed program answers differently from the build tree's"
echo "$summary"
[[ $(MANPATH="$prefix/share/man" man -w nurvelo-cli) == "$prefix/share/man/man1/nurvelo-cli.1.gz" ]] ||
  fail "man does not find nurvelo-cli(1) in the installation"


# start_gui NAME [ENV...]: starts the installed window offscreen with a fresh environment and
# waits for its first listing; sets gui_result to "listed", "refused (status N)" or "refused
# (message window)". A crash, a refusal without a message or no listing within two minutes fails
# the test.
as_user=()
start_gui() {
  local name=$1
  shift
  local log=$work/$name.log
  env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
      QT_LOGGING_RULES='nurvelo.startup.info=true' "$@" \
      "${as_user[@]}" "$prefix/bin/nurvelo" >"$log" 2>&1 &
  gui_pid=$!
  local deadline=$((SECONDS + 120))
  while kill -0 "$gui_pid" 2>/dev/null; do
    if grep -q 'first listing: [1-9]' "$log"; then
      kill "$gui_pid"
      wait "$gui_pid" 2>/dev/null || true
      gui_pid=
      gui_result=listed
      echo "$name: $(grep -o 'first listing: .*' "$log")"
      return
    fi
    # A program that cannot start says why in a message window (and on standard error) and
    # waits there for the user; nobody is there to close it.
    if grep -q 'Nurvelo cannot start\|the data file is damaged' "$log"; then
      sleep 1
      if kill -0 "$gui_pid" 2>/dev/null; then
        kill "$gui_pid"
        wait "$gui_pid" 2>/dev/null || true
        gui_pid=
        gui_result="refused (message window)"
        echo "$name: $gui_result: $(grep -m 1 'Nurvelo cannot start\|the data file is damaged' "$log")"
        return
      fi
    fi
    ((SECONDS < deadline)) || fail "$name: no first listing within two minutes: $(cat "$log")"
    sleep 0.2
  done
  local status=0
  wait "$gui_pid" || status=$?
  gui_pid=
  ((status > 0 && status < 128)) || fail "$name: ended with status $status: $(cat "$log")"
  [[ -s $log ]] || fail "$name: refused with status $status and no message"
  gui_result="refused (status $status)"
  echo "$name: $gui_result: $(tail -n 3 "$log")"
}

step "installed nurvelo, offscreen, no user data"
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
start_gui fresh-home HOME="$home" XDG_RUNTIME_DIR="$runtime"
[[ $gui_result == listed ]] || fail "a fresh home: the window did not start"
[[ -f $home/.local/share/KAVRON/Nurvelo/quran_notes.db ]] || fail "no database in the fresh home"

# The examples back up and restore the reader's data, so they need the store a first start makes.
# Those of download fetch files from the network, which tests never reach: they are not run.
step "the examples of nurvelo-cli(1), run in the home the window just set up"
example_home=$work/example-home
mkdir -p "$example_home"
mapfile -t example_lines < <(MANWIDTH=1000 man -l "$prefix/share/man/man1/nurvelo-cli.1.gz" |
                             sed -n '/^EXAMPLES/,/^[A-Z]/p' | sed -n 's/^ *\(nurvelo-cli .*\)$/\1/p' |
                             grep -v '^nurvelo-cli download ')
[[ ${#example_lines[@]} -gt 0 ]] || fail "no example lines in nurvelo-cli(1)"
for line in "${example_lines[@]}"; do
  (cd "$example_home" &&
   env -i PATH="$prefix/bin:/usr/bin:/bin" LC_ALL=C.UTF-8 HOME="$home" \
     bash -c "$line" >/dev/null) || fail "the example \"$line\" fails"
done
echo "${#example_lines[@]} example lines succeed"

step "installed nurvelo, XDG_DATA_HOME names a missing folder"
start_gui missing-data-home HOME="$home" XDG_RUNTIME_DIR="$runtime" \
  XDG_DATA_HOME="$work/missing/data"
[[ $gui_result != listed || -f $work/missing/data/KAVRON/Nurvelo/quran_notes.db ]] ||
  fail "listed, but the database is not under XDG_DATA_HOME"

step "installed nurvelo and nurvelo-cli, read-only home"
readonly_home=$work/readonly-home
mkdir -p "$readonly_home"
chmod 555 "$readonly_home"
if [[ $(id -u) -eq 0 ]]; then
  # Root writes anywhere; the read-only case runs as nobody.
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
start_gui readonly-home HOME="$readonly_home"
out=$(env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$readonly_home" "${as_user[@]}" \
      "$prefix/bin/nurvelo-cli" search "$query" | tail -n 1) || fail "nurvelo-cli with a read-only home"
[[ $out == "$summary" ]] || fail "nurvelo-cli with a read-only home answers \"$out\""
as_user=()

step "a moved installation works; one that lost its text names the missing file"
moved=$work/moved
mkdir -p "$moved"
cp -a "$prefix" "$moved/usr"
[[ $("$moved/usr/bin/nurvelo-cli" search "$query" | tail -n 1) == "$summary" ]] ||
  fail "the moved installation answers differently"
rm "$moved/usr/share/nurvelo/resources/quran_text/uthmani.txt"
status=0
out=$("$moved/usr/bin/nurvelo-cli" search "$query" 2>&1) || status=$?
[[ $status -eq 2 && $out == *"quran_text/uthmani.txt"* ]] ||
  fail "a broken installation: status $status, \"$out\""
echo "${out%%$'\n'*}"

# ---- removal
if [[ -n $installed ]]; then
  step "removing the package"
  dpkg --root="$root" --force-depends --purge nurvelo >/dev/null
  left=$(find "$root/usr" -mindepth 1 -not -type d 2>/dev/null || true)
  [[ -z $left ]] || fail "files left after removal: $left"
  [[ -z $(find "$root/usr" -mindepth 1 -type d 2>/dev/null) ]] || fail "folders left after removal"
fi

# ---- the system itself, only where that is allowed
if [[ ${NURVELO_PACKAGE_SYSTEM_INSTALL:-} == 1 && $(id -u) -eq 0 ]]; then
  step "installing into the system with apt-get (NURVELO_PACKAGE_SYSTEM_INSTALL=1)"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
  [[ $(/usr/bin/nurvelo-cli search "$query" | tail -n 1) == "$summary" ]] || fail "/usr/bin/nurvelo-cli"
  man -w nurvelo-cli >/dev/null || fail "man nurvelo-cli"
  prefix=/usr
  start_gui system HOME="$home"
  [[ $gui_result == listed ]] || fail "/usr/bin/nurvelo did not start"
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq nurvelo >/dev/null
  [[ ! -e /usr/bin/nurvelo && ! -e /usr/share/nurvelo ]] || fail "apt-get purge left files"
else
  skip "system install with apt-get (set NURVELO_PACKAGE_SYSTEM_INSTALL=1 as root on a disposable machine)"
fi

step "done"
