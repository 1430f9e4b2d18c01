#!/usr/bin/env bash
# Takes the three screenshots the software-centre listing names (surah.png, search.png,
# verse.png) from a built tree, in a throw-away home folder, on a virtual X server, driving the
# window from the keyboard as a reader would. Publish them under <homepage>/screenshots/.
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, BUILD_DIR/screenshots)
#
# Needs Xvfb, xdotool, xclip, sqlite3 and ImageMagick's import.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$build/screenshots}
program=$build/bin/nurvelo
for tool in Xvfb xdotool xclip sqlite3 import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshots: $tool is missing" >&2; exit 1; }
done
[[ -x $program ]] || { echo "screenshots: build the tree first ($program is missing)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -z $app_pid ]] || kill "$app_pid" 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the given file descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$display_fd" display_number || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
exec {display_fd}>&-
export DISPLAY=:$display_number HOME=$work/home XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
export QT_LOGGING_RULES='nurvelo.startup.info=true'
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# start: runs the window and waits for its first listing.
start() {
  "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 1 300); do
    grep -q 'first listing' "$work/app.log" && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; exit 1; }
    sleep 0.1
  done
  window=$(xdotool search --sync --onlyvisible --class Nurvelo | head -n 1)
  sleep 1
}
stop() {
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}
# Keys go to the focused window (there is no window manager to route them).
key() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 50 "$@"
}
shoot() {
  sleep 1
  import -window "$window" "$out/$1"
  echo "screenshots: $out/$1"
}

mkdir -p "$out"
# A first start creates the database; the screenshots then show surah 18 with the starter pinned
# group switched off, and a note on 18:10.
start
stop
db=$HOME/.local/share/KAVRON/Nurvelo/quran_notes.db
sqlite3 "$db" "UPDATE pinned_groups SET active = 0;"
sqlite3 "$db" "INSERT INTO notes (surah, ayah, content) VALUES (18, 10,
  'دعاء أصحاب الكهف حين أووا إلى الكهف: طلب الرحمة والرشد قبل كل شيء.');"
mkdir -p "$HOME/.config/KAVRON"
printf '[General]\nsurahIndex=17\n' >"$HOME/.config/KAVRON/Nurvelo.conf"

start
shoot surah.png

key ctrl+f
printf '%s' 'رحمة' | xclip -selection clipboard
key ctrl+a ctrl+v Return
shoot search.png

key ctrl+d
sleep 1
key ctrl+f
printf '%s' '#رشدا' | xclip -selection clipboard
key ctrl+a ctrl+v Return
sleep 1
key Down Return
shoot verse.png
stop
