#!/usr/bin/env bash
# The felt speed of a drag, the Linux program on X11 (Xvfb with openbox):
# the lens at ２倍 taken by its title bar and moved at 60 motions a second
# (bench/x11_drag_latency.cpp), beside its floor, a minimal Qt program's
# window of the same size dragged the same way (bench/key_floor.cpp).
# Prints one table row.
#   scripts/felt_drag.sh [motions]      default 120
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
motions=${1:-120}
"$root/scripts/build.sh" native vizzel x11_drag_latency key_floor >/dev/null
export VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/bench/felt_drag"
mkdir -p "$SCREENSHOTS"
: >"$SCREENSHOTS/drag.txt"
source "$root/scripts/display.sh"
source "$root/tests/e2e/lib.sh"
display_start
window_manager_start
trap 'cleanup; window_manager_stop; display_stop' EXIT
drag() {  # window -> "share median p90"
  "$root/build/native/bench/x11_drag_latency" "$1" "$motions" | tee -a "$SCREENSHOTS/drag.txt" |
    sed -n 's/.*: \([0-9.]*\)% within a frame, median \([0-9.]*\) ms, 90% \([0-9.]*\) ms.*/\1 \2 \3/p'
}

unique_pattern_on_root
start_native_lens '倍$'
xdotool mousemove 400 300
lens_keys Return
lens_keys F1
sleep 0.5
xdotool key m
sleep 0.5
xdotool key 2
wait_name "2.00122733391401 倍" 20 || { echo "felt_drag: the lens did not take 2x" >&2; exit 1; }
sleep 1
xdotool windowmove "$WINDOW" 100 200
sleep 1
read -r _ _ width height < <(client_area "$WINDOW")
read -r share median p90 < <(drag "$WINDOW")
stop_program

QT_QPA_PLATFORM=xcb "$root/build/native/bench/key_floor" "$width" "$height" 2>/dev/null &
floor_pid=$!
floor=$(find_window 'key floor' 20)
xdotool windowmove "$floor" 100 200
sleep 1
read -r fshare fmedian fp90 < <(drag "$floor")
kill "$floor_pid" 2>/dev/null || true
wait "$floor_pid" 2>/dev/null || true
awk -v s="$width"x"$height" -v a="$share" -v m="$median" -v n="$p90" -v b="$fshare" -v f="$fmedian" -v g="$fp90" \
  'BEGIN { printf "| X11 (Xvfb, openbox) | 2倍 (client %s) | %.1f %% | %.2f ms | %.2f ms | %.1f %% | %.2f ms | %.2f ms | %.2fx | ≥ 95 %%, ≤ 1.3x |\n", s, a, m, n, b, f, g, n / g }'
