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
trap 'cleanup; window_manager_stop; display_stop' EXIT
source "$root/bench/felt_keys_lib.sh"
LATENCY="$root/build/native/bench/x11_key_latency" LATENCY_FROM=root

FLOOR="$root/build/native/bench/key_floor" FLOOR_READY=floor_active
floor_active() {  # window: given the keyboard, as a click gives it
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  wait_for 5 window_has_focus "$1" || true
}

unique_pattern_on_root
start_native_lens '倍$'
xdotool mousemove 400 300
lens_felt_rows "X11 (Xvfb, openbox)" "$presses"
