#!/usr/bin/env bash
# Soak run of the real program under Wine: thousands of moves and sizes by
# the keyboard, copy-hide-restore cycles through the notification icon's menu,
# and saves through the real dialog; prints the process's memory before and
# after. Not part of the test command (about 10 minutes with the defaults).
#   scripts/soak.sh [keys] [cycles] [saves]     defaults 3000 200 20
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keys=${1:-3000} cycles=${2:-200} saves=${3:-20}
"$root/scripts/build.sh" win64 Vizzel
source "$root/scripts/wine_env.sh"
display_start
wine_prepare "$root/build"
export VIZZEL_EXE="$root/build/win64/platform/win32/Vizzel.exe" SCREENSHOTS="$root/build/win64/screenshots"
source "$root/tests/e2e/lib.sh"
source "$root/scripts/soak_rounds.sh"
out=$(scratch_folder soak)
trap 'cleanup; rm -rf "$out"; wine_stop; display_stop' EXIT

# Activates the lens with a click into its client area (after a dialog the
# keyboard focus stays elsewhere) and leaves the mouse there, or with
# "corner" on its top-left pixel.
point_in() {
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  xdotool mousemove $((X + 150)) $((Y + 100)) click 1
  if [ "${1:-}" = corner ]; then xdotool mousemove "$X" "$Y"; fi
}
# Copy (the lens hides), then "復帰" from the notification icon's menu. Ctrl
# puts the lens on the mouse cursor, so the mouse rests on its corner.
copy_and_restore() {
  point_in corner
  xdotool key ctrl+c
  wait_shown 0 || { echo "soak: the copy did not hide the lens ($(screenshot soak_no_hide))"; return 1; }
  xdotool mousemove 13 32
  menu_by_right_click >/dev/null
  xdotool mousemove 60 172 click 1
  wait_shown 1 || { echo "soak: the icon's menu did not restore the lens"; return 1; }
  sleep 0.2
}

# Saves a BMP through the real dialog and answers the question with No.
save_once() {  # name
  point_in
  save_bmp_through_dialog "$(windows_path "$out/$1")"
  answer_open_question n
}

memory() {  # resident and virtual size of the program's process, in kB
  awk '/^VmRSS/ {r = $2} /^VmSize/ {v = $2} END {print "rss " r " kB, virtual " v " kB"}' "/proc/$PROGRAM_PID/status"
}

pattern_on_root
start_program '1 倍'
xdotool key Return
soak_rounds "$keys" "$cycles" "$saves"
