#!/usr/bin/env bash
# Soak run of the Linux program under Xvfb with a real tray (trayer): key
# moves and sizes, copy-hide-restore cycles through the notification icon's
# menu, and saves through the save dialog; prints the process's memory before
# and after. Not part of the test command (a few minutes with the defaults).
#   scripts/soak_native.sh [keys] [cycles] [saves]     defaults 3000 100 20
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keys=${1:-3000} cycles=${2:-100} saves=${3:-20}
"$root/scripts/build.sh" native vizzel
source "$root/scripts/wine_env.sh"
display_start
export VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/native/screenshots"
export LANG=ja_JP.UTF-8
source "$root/tests/e2e/lib.sh"
out=$(scratch_folder soak_native)
source "$root/scripts/soak_rounds.sh"
WINE_LOADER=env
unique_pattern_on_root
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true &
TRAY_PID=$!
trap 'cleanup; kill "$TRAY_PID" 2>/dev/null || true; rm -rf "$out"; display_stop' EXIT
find_window '^panel$' 10 >/dev/null

memory() {
  awk '/^VmRSS/ {r = $2} /^VmSize/ {v = $2} END {print "rss " r " kB, virtual " v " kB"}' "/proc/$PROGRAM_PID/status"
}
point_in() {  # the mouse into the lens's client area, where the keyboard goes with it
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" | grep -v '^WINDOW=')"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
copy_and_restore() {
  point_in
  xdotool key ctrl+c
  wait_shown 0 || { echo "soak: the copy did not hide the lens ($(xdotool getwindowgeometry "$WINDOW" | tr '\n' ' ') $(screenshot soak_no_hide))"; return 1; }
  xdotool mousemove "$icon_x" "$icon_y"
  menu_by_right_click >/dev/null
  xdotool key Down Return
  wait_shown 1 || { echo "soak: the icon's menu did not restore the lens ($(screenshot soak_no_restore))"; return 1; }
  sleep 0.2
}
save_once() {  # name
  point_in
  save_bmp_through_dialog "$out/$1"
  answer_open_question n
}

start_native_lens
# The icon, docked in the tray's panel.
icon_centre() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$(find_window '^panel$' 10)")"
  echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
read -r icon_x icon_y <<<"$(icon_centre)"
xdotool mousemove 400 300 key Return
soak_rounds "$keys" "$cycles" "$saves"
