#!/usr/bin/env bash
# Start-up to a visible lens window, the Linux program against the Windows
# program under Wine, measured one after the other on the same display:
# from the launch to the X server mapping the window. The first Wine launch
# also starts the Wine server and is shown apart. Then the Linux program's
# start-up to its first picture on the screen (the about panel drawn, over
# the view made from the first shot), beside a minimal Qt program's start to
# its window painted (bench/first_view.cpp).
#   scripts/startup_time.sh [launches]     default 7
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# As on a desktop, a session bus runs (a private one): without any, Qt's start
# tries to launch one, which takes as long as the machine's dbus-launch makes
# it (none here: a failed fork and exec, about 20 ms), no part of the program.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
launches=${1:-7}
"$root/scripts/build.sh" native vizzel first_view key_floor >/dev/null
"$root/scripts/build.sh" win64 Vizzel >/dev/null
source "$root/scripts/wine_env.sh"
display_start
trap 'wine_stop; display_stop' EXIT
wine_prepare "$root/build"
export LANG=ja_JP.UTF-8

source "$root/scripts/startup_watch.sh"
fastest() { sort -n | head -n 1; }

wine_stop
cold=$(one_start "$WINE64" "$root/build/win64/platform/win32/Vizzel.exe")
wine_times=$(for _ in $(seq "$launches"); do one_start "$WINE64" "$root/build/win64/platform/win32/Vizzel.exe"; done)
native_times=$(for _ in $(seq "$launches"); do one_start "$root/build/native/platform/qt/vizzel"; done)
native=$(median <<<"$native_times") wine=$(median <<<"$wine_times")
echo "Start-up to a visible window ($launches launches each):"
echo "  Linux program (Qt):           median $native ms, fastest $(fastest <<<"$native_times") ms"
echo "  Windows program under Wine:   median $wine ms, fastest $(fastest <<<"$wine_times") ms; the first launch, starting the Wine server: $cold ms"
awk -v a="$native" -v b="$wine" \
  'BEGIN { printf "  the Linux program starts in %.2f of the Wine program'"'"'s time (medians)\n", a / b }'
watcher="$root/build/native/bench/first_view"
lens_times=$(first_views "$watcher" "$launches" root lens "$root/build/native/platform/qt/vizzel")
floor_times=$(first_views "$watcher" "$launches" root floor "$root/build/native/bench/key_floor")
lens=$(median <<<"$lens_times") floor=$(median <<<"$floor_times")
echo "Start-up to the first picture on the screen ($launches launches each):"
echo "  Linux program (the about panel drawn): median $lens ms, each: $(tr '\n' ' ' <<<"$lens_times")"
echo "  floor (a minimal Qt window painted):   median $floor ms"
awk -v a="$lens" -v b="$floor" 'BEGIN { printf "  the Linux program takes %.2fx the floor (medians)\n", a / b }'
