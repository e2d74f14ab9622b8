# Inside a headless GNOME or KDE Plasma session (scripts/bench.sh runs it
# through tests/wayland/session.sh): the felt speed of a key through
# XWayland beside its floor, as on sway (bench/wayland_bench.sh), and
# start-up to the first picture beside a minimal Qt program's; on GNOME
# also a drag by the title bar with the desktop's own pointer. On GNOME the
# lens's first start asks for the screen cast, answered by a click as a
# user answers; the later starts restore it without a question, as a
# user's second start does.
#   desktop_bench.sh LAUNCHES BENCH_FOLDER PRESSES
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
launches=$1 bench=$2 presses=$3
source "$root/tests/e2e/lib.sh"
source "$root/tests/wayland/gnome_cast_question.sh"
source "$root/scripts/startup_watch.sh"
WINE_LOADER=env
trap cleanup EXIT
gnome=0
[ "$XDG_CURRENT_DESKTOP" = GNOME ] && gnome=1
desktop="KDE Plasma (XWayland)"
[ $gnome = 0 ] || desktop="GNOME (XWayland)"

# A pattern over the screen (an X window), so that each place of the lens
# has a view of its own.
mkfifo "$SESSION_DIR/pattern.in"
QT_QPA_PLATFORM=xcb "$HELPERS/pattern_window" --fullscreen <"$SESSION_DIR/pattern.in" 2>"$SESSION_DIR/pattern.log" &
BACKDROP_PIDS+=($!)
exec 4>"$SESSION_DIR/pattern.in"
[ -n "$(find_window '^pattern$' 20)" ] || { echo "FAIL: the pattern window did not show"; exit 1; }
[ $gnome = 0 ] || gnome_ready
sleep 1

source "$root/bench/felt_keys_lib.sh"
LATENCY="$bench/x11_key_latency" LATENCY_FROM=window FLOOR="$bench/key_floor" FLOOR_READY=floor_active
floor_active() {  # window: given the keyboard, as a click gives it
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  wait_for 5 window_has_focus "$1" || true
}
# The lens started (WINDOW); on GNOME the first start's question answered.
start_lens() {  # [share]
  "$VIZZEL_EXE" 2>>"$SESSION_DIR/vizzel.log" &
  PROGRAM_PID=$!
  [ "${1:-}" != share ] || answer_cast share
  WINDOW=$(find_window " 倍$" 30)
  [ -n "$WINDOW" ] || { echo "FAIL: no lens window"; exit 1; }
  sleep 2
}
: >"$SESSION_DIR/vizzel.log"
if [ $gnome = 1 ]; then start_lens share; else start_lens; fi
lens_felt_rows "$desktop" "$presses" > "$SESSION_DIR/felt_keys.txt"

# Start-up to the first picture: the lens's about panel drawn over the view
# of its first shot, beside the floor's window painted, both read from the
# windows themselves.
lens_times=$(first_views "$bench/first_view" "$launches" window lens "$VIZZEL_EXE")
floor_times=$(first_views "$bench/first_view" "$launches" window floor "$bench/key_floor")
echo "$(median <<<"$lens_times") $(median <<<"$floor_times")" > "$SESSION_DIR/first_view.txt"

# The drag (GNOME, whose pointer the clicker moves; the lens started again,
# its screen cast restored).
[ $gnome = 1 ] || exit 0
source "$root/bench/felt_drag_lib.sh"
DRAG="$bench/x11_drag_latency" DRAG_LOG="$SESSION_DIR/drag.log" POINTER_LINES="$SESSION_DIR/keys.in"
: >"$DRAG_LOG"
start_lens
lens_drag_row "$desktop" 60 > "$SESSION_DIR/felt_drag.txt"
