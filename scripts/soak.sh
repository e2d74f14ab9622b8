#!/usr/bin/env bash
# Soak run of the real program under Wine: thousands of moves and sizes by
# the keyboard, copy-hide-restore cycles through the notification icon's menu,
# and saves through the real dialog; prints the process's memory before and
# after. Not part of the test command (about 10 minutes with the defaults).
#   scripts/soak.sh [keys] [cycles] [saves]     defaults 3000 200 20
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keys=${1:-3000} cycles=${2:-200} saves=${3:-20}
"$root/scripts/build.sh" win64 Vizzel
source "$root/scripts/wine_env.sh"
display_start
wine_prepare "$root/build"
export VIZZEL_EXE="$root/build/win64/platform/win32/Vizzel.exe" SCREENSHOTS="$root/build/win64/screenshots"
out=/tmp/vizzel_soak
rm -rf "$out" && mkdir -p "$out"
source "$root/tests/e2e/lib.sh"
trap 'cleanup; rm -rf "$out"; wine_stop; display_stop' EXIT

memory() {  # resident and virtual size of the program's process, in kB
  local pid
  pid=$(pgrep -f 'Vizzel\.exe' | head -n 1)
  awk '/^VmRSS/ {r = $2} /^VmSize/ {v = $2} END {print "rss " r " kB, virtual " v " kB"}' "/proc/$pid/status"
}

pattern_on_root
start_program '1 倍'
xdotool key Return
sleep 0.5
xdotool mousemove 400 300
# One round of everything first, so that what is made once is made.
xdotool key Right Left shift+Up shift+Down ctrl+c
sleep 0.5
xdotool mousemove 13 32 click 3 && sleep 0.5 && xdotool mousemove 60 172 click 1 && sleep 0.8
before=$(memory)
echo "soak: before: $before"

t0=$SECONDS
for ((i = 0; i < keys / 8; i++)); do
  xdotool mousemove 400 300 key Right Right Down Left Left Up shift+Up shift+Down
done
echo "soak: $((keys / 8 * 8)) key presses in $((SECONDS - t0)) s: $(memory)"

t0=$SECONDS
for ((i = 0; i < cycles; i++)); do
  xdotool mousemove 400 300 key ctrl+c
  sleep 0.3
  xdotool mousemove 13 32 click 3
  sleep 0.4
  xdotool mousemove 60 172 click 1
  sleep 0.5
done
echo "soak: $cycles copy-hide-restore cycles in $((SECONDS - t0)) s: $(memory)"

t0=$SECONDS
for ((i = 0; i < saves; i++)); do
  xdotool mousemove 400 300 click 3
  sleep 0.4
  xdotool key Up Up Up Right b
  dialog=$(timeout 15 xdotool search --sync --onlyvisible --name '保存|Save' | head -n 1)
  sleep 0.5
  xdotool key --window "$dialog" ctrl+a
  xdotool type --delay 10 "Z:\\tmp\\vizzel_soak\\s$((i % 3))"
  xdotool key Return
  timeout 15 xdotool search --sync --onlyvisible --name '確認' >/dev/null
  sleep 0.3
  xdotool key n
  sleep 0.4
done
echo "soak: $saves saves in $((SECONDS - t0)) s: $(memory)"
echo "soak: after: $(memory) (before: $before)"
