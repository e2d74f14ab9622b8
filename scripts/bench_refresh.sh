#!/usr/bin/env bash
# The cost of the stay-in-front refresh (bench/refresh_cost.sh) on X11 (Xvfb
# with openbox) and on headless sway, GNOME and KDE Plasma, one after the
# other, as a table; and the part of it that is the desktop hiding and
# showing a window, apart from any shot (bench/hide_show_cost.sh), on X11,
# GNOME and KDE (sway tiles the test's window over the whole output).
#   scripts/bench_refresh.sh [SECONDS]    default 60 for each half
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/build.sh" native vizzel pattern_window desktop_keys record_screen
out="$root/build/bench/refresh"
rm -rf "$out"
mkdir -p "$out"
table="$out/table.txt"
export TMPDIR="$root/build/tmp" XDG_RUNTIME_DIR="$root/build/runtime"
mkdir -p "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$TMPDIR" "$XDG_RUNTIME_DIR"
source "$root/scripts/display.sh"
display_start
trap 'window_manager_stop; display_stop' EXIT
window_manager_start
VIZZEL_EXE="$root/build/native/platform/qt/vizzel" HELPERS="$root/build/native/tests/wayland" \
  SCREENSHOTS="$out/x11" bash "$root/bench/refresh_cost.sh" x11 "$seconds" "$table"
hide_show="$out/hide_show.txt"
HELPERS="$root/build/native/tests/wayland" SCREENSHOTS="$out/x11" \
  bash "$root/bench/hide_show_cost.sh" x11 "$seconds" "$hide_show"
window_manager_stop
display_stop
trap - EXIT
chmod 777 "$out"
touch "$table"
chmod 666 "$table"
moving="$out/moving.txt"
touch "$moving"
chmod 666 "$moving"
for desktop in sway gnome kde; do
  WAYLAND_TEST_USER=vizzel-wayland SESSION_DIR="$out/$desktop" VIZZEL_EXE="$root/build/native/platform/qt/vizzel" \
    HELPERS="$root/build/native/tests/wayland" bash "$root/tests/wayland/session.sh" "$desktop" 1 \
    "$root/bench/refresh_cost.sh" "$desktop" "$seconds" "$table"
done
chmod 666 "$hide_show"
for desktop in gnome kde; do
  WAYLAND_TEST_USER=vizzel-wayland SESSION_DIR="$out/${desktop}_hide_show" VIZZEL_EXE="$root/build/native/platform/qt/vizzel" \
    HELPERS="$root/build/native/tests/wayland" bash "$root/tests/wayland/session.sh" "$desktop" 1 \
    "$root/bench/hide_show_cost.sh" "$desktop" "$seconds" "$hide_show"
done
# A moving picture on GNOME's screen, the lens in front: what the screen
# cast costs while no shot is due.
WAYLAND_TEST_USER=vizzel-wayland SESSION_DIR="$out/gnome_moving" VIZZEL_EXE="$root/build/native/platform/qt/vizzel" \
  HELPERS="$root/build/native/tests/wayland" bash "$root/tests/wayland/session.sh" gnome 1 \
  "$root/bench/refresh_cost.sh" gnome "$seconds" "$moving" moving
echo "per minute: the program's and the desktop's processor seconds, and the refreshes;"
echo "the lens in front, then behind another window activated each second"
awk 'BEGIN { printf "%-6s %9s %9s %9s %9s %9s %9s\n", "where", "program", "desktop", "refreshes", "program",
  "desktop", "refreshes" }
  { printf "%-6s %9s %9s %9s %9s %9s %9s\n", $1, $2, $3, $4, $5, $6, $7 }' "$table"
echo "a moving picture on the screen (redrawn 60 times a second), per minute: the desktop's processor"
echo "seconds without the lens, then the program's and the desktop's with the lens in front"
awk '{ printf "%-6s %9s %9s %9s   (the lens adds %.2f s to the desktop)\n", $1, $2, $3, $4, $4 - $2 }' "$moving"
echo "a window of the lens's size hidden for 2 s and shown again each 3 s, no shot, per minute: the desktop's"
echo "processor seconds idle, then while hidden and shown"
awk '{ printf "%-6s %9s %9s   (%s times; hiding and showing adds %.2f s)\n", $1, $2, $3, $4, $3 - $2 }' "$hide_show"
