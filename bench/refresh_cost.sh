# The cost of the stay-in-front refresh: the processor time the desktop
# (its compositor or X server, window manager, portals, PipeWire) and the
# program spend while the lens sits behind another window, which a user
# keeps activating (once a second here, as a user who keeps working in it),
# beside the same time with the lens in front (no refresh). Runs on an X
# display (DISPLAY set) or inside a session of tests/wayland/session.sh.
#   refresh_cost.sh DESKTOP SECONDS OUT      one line appended to OUT:
#   DESKTOP, then for the lens in front and behind: the program's and the
#   desktop's processor seconds per minute, and the refreshes per minute
#   refresh_cost.sh DESKTOP SECONDS OUT moving
#   the screen a moving picture (the whole of it drawn anew 60 times a
#   second): DESKTOP, the desktop's processor seconds per minute without the
#   lens, then the program's and the desktop's with the lens in front
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/wayland/gnome_cast_question.sh"
WINE_LOADER=env
desktop=$1 seconds=$2 out=$3 moving=${4:-}
: "${SESSION_DIR:=$SCREENSHOTS}"

source "$here/desktop_cpu.sh"

mkfifo "$SESSION_DIR/bench_pattern.in"
# (On sway its one tiled window, which fills the output: over a fullscreen
# window sway shows no floating one, and the lens would never be in front.)
fullscreen=--fullscreen
[ "$desktop" != sway ] || fullscreen=
[ -z "$moving" ] || fullscreen+=" --moving"
QT_QPA_PLATFORM=xcb "$HELPERS/pattern_window" $fullscreen <"$SESSION_DIR/bench_pattern.in" \
  2>"$SESSION_DIR/bench_pattern.log" &
BACKDROP_PIDS+=($!)
exec 4>"$SESSION_DIR/bench_pattern.in"
pattern_window=$(find_window '^pattern$' 20)
[ "$desktop" != gnome ] || gnome_ready
line=$desktop
if [ -n "$moving" ]; then
  # The same minute without the lens first.
  pids=$(desktop_pids)
  d0=$(cpu_of $pids)
  sleep "$seconds"
  line+=" $(per_minute $(( $(cpu_of $pids) - d0 )))"
fi
"$VIZZEL_EXE" 2>"$SESSION_DIR/bench_vizzel.log" &
PROGRAM_PID=$!
[ "$desktop" != gnome ] || answer_cast share
WINDOW=$(find_window ' 倍$' 30)
[ -n "$WINDOW" ] || { echo "refresh_cost: no lens on $desktop" >&2; exit 1; }
sleep 2
xdotool key --window "$WINDOW" Return  # the about panel closed
sleep 2

# Watches the lens for a while, counting the times it leaves the screen for
# a new shot; with "activate", another window is activated each second.
viewable() { xwininfo -id "$WINDOW" 2>/dev/null | grep -q IsViewable; }
watch_lens() {  # activate|none -> refreshes
  local end=$(( $(date +%s) + seconds )) count=0 was=1 next=0 now
  while [ "$(date +%s)" -lt "$end" ]; do
    now=$(date +%s)
    if [ "$1" = activate ] && [ "$now" -ge "$next" ]; then
      xdotool windowactivate "$pattern_window" 2>/dev/null || true
      next=$((now + 1))
    fi
    if viewable; then was=1; else [ $was = 0 ] || count=$((count + 1)); was=0; fi
    sleep 0.2
  done
  awk -v n=$count -v s="$seconds" 'BEGIN { printf "%.0f", n * 60 / s }'
}
# In front: the lens active, nothing to refresh; then behind.
hows="none activate"
[ -z "$moving" ] || hows=none
for how in $hows; do
  pids=$(desktop_pids)
  d0=$(cpu_of $pids) p0=$(cpu_of "$PROGRAM_PID")
  refreshes=$(watch_lens $how)
  line+=" $(per_minute $(( $(cpu_of "$PROGRAM_PID") - p0 ))) $(per_minute $(( $(cpu_of $pids) - d0 ))) $refreshes"
done
echo "$line" >>"$out"
stop_program
