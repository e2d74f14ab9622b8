#!/usr/bin/env bash
# Sets up the machine, builds the Windows program and runs it under Wine with a
# Japanese locale. With no display it starts a private one, shows the lens
# there, saves a screenshot and prints its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
"$root/scripts/build.sh" win64 >/dev/null
source "$root/scripts/wine_env.sh"
exe="$root/build/win64/platform/win32/Vizzel.exe"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  wine_prepare "$root/build"
  "$WINE64" "$exe"
  exit 0
fi

display_start
trap 'wine_stop; display_stop' EXIT
wine_prepare "$root/build"
"$WINE64" "$exe" &
timeout 30 xdotool search --sync --onlyvisible --name '倍' >/dev/null
sleep 1
mkdir -p "$root/build/screenshots"
shot="$root/build/screenshots/run.png"
import -window root "$shot"
echo "$shot"
