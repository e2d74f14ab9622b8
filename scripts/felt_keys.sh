#!/usr/bin/env bash
# The felt speed of a key, the Linux program on X11 (Xvfb with openbox):
# from an arrow key (XTEST) to the moved view's own pixels on the screen
# (read back from the X server), at ２倍 and ９倍, beside its floor, a
# minimal Qt program of the benchmarks' own that moves its window by one
# pixel on the key and paints it one plain colour (bench/key_floor.cpp),
# measured the same way on the same display. Prints one table row each.
#   scripts/felt_keys.sh [presses]      default 200
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
presses=${1:-200}
"$root/scripts/build.sh" native vizzel x11_key_latency key_floor >/dev/null
export VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/bench/felt_keys"
mkdir -p "$SCREENSHOTS"
source "$root/scripts/display.sh"
source "$root/tests/e2e/lib.sh"
display_start
window_manager_start
FLOOR_PID=
trap 'cleanup; [ -z "$FLOOR_PID" ] || kill "$FLOOR_PID" 2>/dev/null; window_manager_stop; display_stop' EXIT
latency="$root/build/native/bench/x11_key_latency"
median_and_p90() { sed -n 's/.*median \([0-9.]*\) ms (10% [0-9.]*, 90% \([0-9.]*\);.*/\1 \2/p'; }

# The floor at a size: the same measure of key_floor's window, on the same display.
floor_of() {  # width height -> "median p90"
  "$root/build/native/bench/key_floor" "$1" "$2" &
  FLOOR_PID=$!
  local window
  window=$(find_window 'key floor' 20)
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  wait_for 5 window_has_focus "$window" || true
  "$latency" "$window" "$presses" | median_and_p90
  kill "$FLOOR_PID" 2>/dev/null || true
  wait "$FLOOR_PID" 2>/dev/null || true
  FLOOR_PID=
}

unique_pattern_on_root
start_native_lens '倍$'
xdotool mousemove 400 300
lens_keys Return
results=()
for preset in 2 9; do
  case "$preset" in
    2) caption="2.00122733391401 倍" ;;
    9) caption="9.00071264549846 倍" ;;
  esac
  menu_by_keys F1 >/dev/null
  menu_by_keys m >/dev/null
  xdotool key "$preset"
  wait_name "$caption" 20 || { echo "felt_keys: the lens did not take ${preset}x" >&2; exit 1; }
  sleep 0.5
  read -r lens lens90 < <("$latency" "$WINDOW" "$presses" | median_and_p90)
  read -r _ _ width height < <(client_area "$WINDOW")
  results+=("$preset $lens $lens90 $width $height")
done
stop_program
for result in "${results[@]}"; do
  read -r preset lens lens90 width height <<<"$result"
  read -r floor floor90 < <(floor_of "$width" "$height")
  awk -v d="X11 (Xvfb, openbox)" -v p="$preset" -v s="${width}x$height" -v m="$lens" -v n="$lens90" -v f="$floor" -v g="$floor90" \
    'BEGIN { printf "| %s | %s倍 (client %s) | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2fx | %.2fx | ≤ 1.3x |\n", d, p, s, m, n, f, g, m / f, n / g }'
done
