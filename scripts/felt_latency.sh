#!/usr/bin/env bash
# The felt figure: from an arrow key to the moved view on the screen, for the
# real program under Wine at ２倍, median of many presses.
#   scripts/felt_latency.sh [Vizzel.exe] [presses]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" win64 Vizzel key_latency >/dev/null
export VIZZEL_EXE=${1:-$root/build/win64/platform/win32/Vizzel.exe} SCREENSHOTS="$root/build/win64/screenshots"
source "$root/scripts/wine_env.sh"
display_start
wine_prepare "$root/build"
source "$root/tests/e2e/lib.sh"
trap 'cleanup; wine_stop; display_stop' EXIT
unique_pattern_on_root
start_program '1 倍'
xdotool key Return
sleep 0.5
xdotool mousemove 400 300 key F1
sleep 0.5
xdotool key m
sleep 0.5
xdotool key 2
wait_name "2.00122733391401 倍" 20
echo "$VIZZEL_EXE:"
"$WINE64" "$root/build/win64/bench/key_latency.exe" "${2:-200}" | tr -d '\r'
