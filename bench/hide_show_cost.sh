# What hiding and showing a window costs the desktop, apart from any shot: a
# window of the lens's size and place (the tests' pattern window, no program
# of ours) taken off the screen for 2 s and shown again each 3 s, as the
# stay-in-front refresh does with the lens, beside the same time with the
# window left alone. Runs on an X display (DISPLAY set) or inside a session
# of tests/wayland/session.sh.
#   hide_show_cost.sh DESKTOP SECONDS OUT   one line appended to OUT:
#   DESKTOP, the desktop's processor seconds per minute idle, then while the
#   window is hidden and shown, and the times it was
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
WINE_LOADER=env
desktop=$1 seconds=$2 out=$3
: "${SESSION_DIR:=$SCREENSHOTS}"
source "$here/desktop_cpu.sh"

mkfifo "$SESSION_DIR/hide_show.in"
QT_QPA_PLATFORM=xcb "$HELPERS/pattern_window" <"$SESSION_DIR/hide_show.in" 2>"$SESSION_DIR/hide_show.log" &
BACKDROP_PIDS+=($!)
exec 4>"$SESSION_DIR/hide_show.in"
window=$(find_window '^pattern$' 20)
[ -n "$window" ] || { echo "hide_show_cost: no window on $desktop" >&2; exit 1; }
if [ "$desktop" = gnome ]; then
  sleep 1
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null
fi
xdotool windowsize "$window" 300 200 windowmove "$window" 260 180
sleep 3
pids=$(desktop_pids)
d0=$(cpu_of $pids)
sleep "$seconds"
line="$desktop $(per_minute $(( $(cpu_of $pids) - d0 )))"
d0=$(cpu_of $pids)
end=$((SECONDS + seconds)) times=0
while [ $SECONDS -lt $end ]; do
  xdotool windowunmap "$window"
  sleep 2
  xdotool windowmap "$window"
  sleep 1
  times=$((times + 1))
done
echo "$line $(per_minute $(( $(cpu_of $pids) - d0 ))) $times" >>"$out"
exec 4>&-
