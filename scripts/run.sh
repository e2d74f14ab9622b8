#!/usr/bin/env bash
# Sets up the machine, builds the Windows program and runs it under Wine with a
# Japanese locale. With no display it starts a private one, shows the lens
# there, saves a screenshot and prints its path.
#   scripts/run.sh            the Windows program under Wine
#   scripts/run.sh --native   the Linux program (the Qt backend), no Wine
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/progress.sh"
bash "$root/scripts/setup.sh"

if [ "${1:-}" = --native ]; then
  "$root/scripts/build.sh" native vizzel
  source "$root/scripts/display.sh"
  exe="$root/build/native/platform/qt/vizzel"
  export LANG=ja_JP.UTF-8
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then exec "$exe"; fi
  display_start
  "$exe" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true; display_stop' EXIT
  timeout 30 xdotool search --sync --onlyvisible --name '倍' >/dev/null
  sleep 1
  mkdir -p "$root/build/screenshots"
  shot="$root/build/screenshots/run_native.png"
  import -window root "$shot"
  echo "$shot"
  exit 0
fi
"$root/scripts/build.sh" win64 Vizzel
source "$root/scripts/wine_env.sh"
exe="$root/build/win64/platform/win32/Vizzel.exe"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  step_start "preparing the Wine prefix (a new one takes about half a minute)"
  wine_prepare "$root/build"
  step_end
  "$WINE64" "$exe"
  exit 0
fi

display_start
trap 'wine_stop; display_stop' EXIT
step_start "preparing the Wine prefix (a new one takes about half a minute)"
wine_prepare "$root/build"
step_end
"$WINE64" "$exe" &
timeout 30 xdotool search --sync --onlyvisible --name '倍' >/dev/null
sleep 1
mkdir -p "$root/build/screenshots"
shot="$root/build/screenshots/run.png"
import -window root "$shot"
echo "$shot"
