# Inside a headless Wayland session (scripts/bench.sh runs it through
# tests/wayland/session.sh): the portal's shot against the direct X shot of
# the same screen, start-up to a visible lens, whose first shot comes
# through the portal here, and to its first picture beside a minimal Qt
# program's, and the felt speed of a key through XWayland
# beside its floor (as scripts/felt_keys.sh on X11, the pixels read from the
# windows themselves: XWayland's root holds none of the desktop's).
#   wayland_bench.sh QT_BENCH REPETITIONS LAUNCHES BENCH_FOLDER PRESSES
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$1" --benchmark_filter='^(Memcpy/screen|ScreenShot/(x11|portal))(/real_time)?$' --benchmark_repetitions="$2" \
  --benchmark_format=json --benchmark_out="$SESSION_DIR/qt_bench_wayland.json" >/dev/null 2>&1
source "$root/scripts/startup_watch.sh"
times=$(for _ in $(seq "$3"); do one_start "$VIZZEL_EXE"; done)
echo "median $(median <<<"$times") ms" > "$SESSION_DIR/startup.txt"

bench=$4 presses=$5
# Start-up to the first picture: the lens's about panel drawn (over the view
# of its first shot, taken through the portal here) beside the floor's
# window painted, both read from the windows themselves.
lens_times=$(first_views "$bench/first_view" "$3" window lens "$VIZZEL_EXE")
floor_times=$(first_views "$bench/first_view" "$3" window floor "$bench/key_floor")
echo "$(median <<<"$lens_times") $(median <<<"$floor_times")" > "$SESSION_DIR/first_view.txt"
source "$root/tests/e2e/lib.sh"
WINE_LOADER=env
trap cleanup EXIT
source "$root/bench/felt_keys_lib.sh"
LATENCY="$bench/x11_key_latency" LATENCY_FROM=window FLOOR="$bench/key_floor" FLOOR_READY=floor_floating
# (Floating, as the lens floats here: a tiled window does not move.)
floor_floating() {  # window
  swaymsg "[title=\"key floor\"] floating enable" >/dev/null 2>&1 || true
  sleep 1
}
# A Wayland program's pattern fills the output (its one tiled window), so
# that each place of the lens has a view of its own.
mkfifo "$SESSION_DIR/pattern.in"
QT_QPA_PLATFORM=wayland "$HELPERS/pattern_window" < "$SESSION_DIR/pattern.in" 2>"$SESSION_DIR/pattern.log" &
BACKDROP_PIDS+=($!)
exec 3>"$SESSION_DIR/pattern.in"
sleep 2
"$VIZZEL_EXE" 2>"$SESSION_DIR/vizzel.log" &
PROGRAM_PID=$!
WINDOW=$(find_window " 倍$" 30)
[ -n "$WINDOW" ] || { echo "FAIL: no lens window"; exit 1; }
sleep 2
lens_felt_rows "sway (XWayland)" "$presses" > "$SESSION_DIR/felt_keys.txt"
