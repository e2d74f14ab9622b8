#!/usr/bin/env bash
# The felt figure: from an arrow key to the moved view on the screen, for the
# real program under Wine at a zoom preset, median of many presses.
#   scripts/felt_latency.sh [Vizzel.exe] [presses] [preset 2|9]   defaults: this build, 200, 2
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" win64 Vizzel key_latency >/dev/null
exe=${1:-}
export VIZZEL_EXE=${exe:-$root/build/win64/platform/win32/Vizzel.exe} SCREENSHOTS="$root/build/win64/screenshots"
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
preset=${3:-2}
case "$preset" in
  2) caption="2.00122733391401 倍" ;;
  9) caption="9.00071264549846 倍" ;;
  *) echo "preset 2 or 9" >&2; exit 2 ;;
esac
xdotool key "$preset"
wait_name "$caption" 20
echo "$VIZZEL_EXE at preset $preset ($(geometry)):"
"$WINE64" "$root/build/win64/bench/key_latency.exe" "${2:-200}" 2>&1 | tr -d "\r"
