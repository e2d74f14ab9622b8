#!/usr/bin/env bash
# The felt speed of a drag, the Linux program on X11 (Xvfb with openbox):
# the lens at ２倍 taken by its title bar and moved at 60 motions a second,
# beside its floor (bench/felt_drag_lib.sh). Prints one table row.
#   scripts/felt_drag.sh [motions]      default 120
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
motions=${1:-120}
"$root/scripts/build.sh" native vizzel x11_drag_latency key_floor >/dev/null
export VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/bench/felt_drag"
mkdir -p "$SCREENSHOTS"
source "$root/scripts/display.sh"
source "$root/tests/e2e/lib.sh"
source "$root/bench/felt_drag_lib.sh"
DRAG="$root/build/native/bench/x11_drag_latency" FLOOR="$root/build/native/bench/key_floor"
DRAG_LOG="$SCREENSHOTS/drag.txt" POINTER_LINES=
: >"$DRAG_LOG"
display_start
window_manager_start
trap 'cleanup; window_manager_stop; display_stop' EXIT
unique_pattern_on_root
start_native_lens '倍$'
xdotool mousemove 400 300
lens_drag_row "X11 (Xvfb, openbox)" "$motions"
