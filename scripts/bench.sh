#!/usr/bin/env bash
# Runs both benchmark programs and prints each figure as a ratio of the
# minimum times of its pair, measured in the same run:
#   native lens_bench and qt_bench (Google Benchmark), win32_bench under Wine;
# then the same on an 8K display (7680 x 4320: the refresh of both programs),
# and the start-up times of the Linux and the Windows program at three screen
# sizes (startup_time.sh), and the felt speed of a key on X11 (felt_keys.sh),
# on sway (bench/wayland_bench.sh) and on GNOME and KDE Plasma
# (bench/desktop_bench.sh), with start-up to the first picture on those,
# and the felt speed of a drag by the title bar on X11 (felt_drag.sh) and
# on GNOME.
#   scripts/bench.sh [repetitions]     default 10
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-10}
# What the programs keep in temporary and run-time folders stays under
# build/, as in the test run.
export TMPDIR="$root/build/tmp" XDG_RUNTIME_DIR="$root/build/runtime"
mkdir -p "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$TMPDIR" "$XDG_RUNTIME_DIR"
"$root/scripts/build.sh" native lens_bench qt_bench vizzel x11_key_latency x11_drag_latency key_floor first_view \
  pattern_window desktop_keys record_screen
"$root/scripts/build.sh" win64 win32_bench
out="$root/build/bench"
mkdir -p "$out"
# (The repetitions of every figure interleaved at random: a drift of the
# machine's speed during the run spreads over all of them alike.)
"$root/build/native/bench/lens_bench" --benchmark_repetitions="$reps" --benchmark_min_time=0.2 \
  --benchmark_enable_random_interleaving=true --benchmark_format=json --benchmark_out="$out/lens_bench.json" >/dev/null
source "$root/scripts/wine_env.sh"
display_start
trap 'wine_stop; display_stop' EXIT
wine_prepare "$root/build"
"$WINE64" "$root/build/win64/bench/win32_bench.exe" 2>/dev/null | tr -d '\r' > "$out/win32_bench.json"
"$root/build/native/bench/qt_bench" --benchmark_repetitions="$reps" --benchmark_format=json \
  --benchmark_out="$out/qt_bench.json" >/dev/null 2>&1

# The screen-sized work again on an 8K display.
wine_stop
display_stop
XVFB_SCREEN=7680x4320x24 display_start
wine_prepare "$root/build"
"$WINE64" "$root/build/win64/bench/win32_bench.exe" screen 2>/dev/null | tr -d '\r' > "$out/win32_bench_8k.json"
"$root/build/native/bench/qt_bench" --benchmark_filter='^(Memcpy/screen|Refresh/screen|ScreenShot/x11)(/real_time)?$' \
  --benchmark_repetitions="$((reps < 5 ? reps : 5))" --benchmark_format=json \
  --benchmark_out="$out/qt_bench_8k.json" >/dev/null 2>&1
wine_stop
display_stop
# On a headless Wayland desktop (sway, its output 1280 x 800): the portal's
# shot, the start-up and the felt speed of a key; the same start-up on X11
# at that size after.
wayland="$root/build/bench/wayland"
WAYLAND_TEST_USER=vizzel-wayland SESSION_DIR="$wayland" VIZZEL_EXE="$root/build/native/platform/qt/vizzel" \
  HELPERS="$root/build/native/tests/wayland" bash "$root/tests/wayland/session.sh" sway 1 "$root/bench/wayland_bench.sh" \
  "$root/build/native/bench/qt_bench" "$((reps < 5 ? reps : 5))" 5 "$root/build/native/bench" 200
# The same felt speed and first picture on headless GNOME and KDE Plasma
# (their outputs 1280 x 800), with their own portals.
for desktop in gnome kde; do
  WAYLAND_TEST_USER=vizzel-wayland SESSION_DIR="$root/build/bench/$desktop" \
    VIZZEL_EXE="$root/build/native/platform/qt/vizzel" HELPERS="$root/build/native/tests/wayland" \
    bash "$root/tests/wayland/session.sh" "$desktop" 1 "$root/bench/desktop_bench.sh" 5 "$root/build/native/bench" 200
done
trap - EXIT

# The minimum real time (ns) of each benchmark's repetitions, "name ns" lines.
minimums() {
  awk '
    /"name":/ { gsub(/[",]/, "", $2); name = $2; sub(/\/real_time$/, "", name) }
    /"run_type": "aggregate"/ { name = "" }
    /"real_time":|"min_time":/ {
      v = $0; sub(/.*"(real_time|min_time)": */, "", v); sub(/[,}].*/, "", v)
      if (name != "" && (!(name in min) || v + 0 < min[name])) min[name] = v + 0
    }
    END { for (n in min) print n, min[n] }' "$1"
}
{ minimums "$out/lens_bench.json" | sed 's/^/native /'; minimums "$out/win32_bench.json" | sed 's/^/wine /'
  minimums "$out/qt_bench.json" | sed 's/^/qt /'; minimums "$out/win32_bench_8k.json" | sed 's/^/wine8k /'
  minimums "$out/qt_bench_8k.json" | sed 's/^/qt8k /'
  minimums "$wayland/qt_bench_wayland.json" | sed 's/^/wayland /'; } > "$out/minimums.txt"
get() { awk -v k="$1" -v n="$2" '$1 == k && $2 == n { print $3 }' "$out/minimums.txt"; }
row() {  # where what reference target
  local t r
  t=$(get "$1" "$2") r=$(get "$1" "$3")
  awk -v w="$1" -v a="$2" -v b="$3" -v t="$t" -v r="$r" -v g="$4" \
    'BEGIN { printf "| %-6s | %-26s | %10.1f µs | %-23s | %9.1f µs | %6.2fx | %s |\n", w, a, t / 1000, b, r / 1000, t / r, g }'
}
echo "Processor: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(nproc) cores"
echo
echo "| where  | what                       |       time | reference               |      time |  ratio | target |"
echo "|--------|----------------------------|------------|-------------------------|-----------|--------|--------|"
row native MoveRender/plain Memcpy/view "≤ 2.5x"
row native MoveRender/film MoveRender/plain "≤ 1.15x"
row native MoveRender/inverted MoveRender/plain "≤ 1.15x"
row native MoveRender/film_inverted MoveRender/plain "≤ 1.15x"
# The same with the copy loops of the processors without AVX-512 (the plain
# move is a memcpy in each).
for build in avx2 portable; do
  for effect in film inverted film_inverted; do
    row native "MoveRender/${effect}_$build" MoveRender/plain "≤ 1.15x"
  done
done
row native DisplayStretch/largest Memcpy/client_largest "≤ 2x"
row native SnapshotJpeg/largest LibjpegAlone/largest "≤ 1.1x"
row native BmpWrite/largest RawWrite/largest "≤ 1.1x"
row native Mirror/8k_left_right Memcpy/screen_8k "≤ 2x"
row native Mirror/8k_up_down Memcpy/screen_8k "≤ 2x"
# The Windows program's effects: its build runs the portable loops on every
# processor, beside Wine's memcpy.
for effect in film inverted film_inverted film_portable; do
  row wine "MoveRender/$effect" MoveRender/plain "≤ 1.15x"
done
row wine Win32Paint/largest Memcpy/client_largest "≤ 25x"
row wine CopyCommand/largest ClipboardBare/largest "≤ 1.3x"  # the stay-in-front refresh off
row qt QtPaint/largest Memcpy/client_largest "≤ 3x"
row qt ScreenShot/x11 Memcpy/screen "≤ 2x"
row qt ScreenShot/x11_bands Memcpy/screen "-"
row qt ScreenShot/qt Memcpy/screen "-"
row qt8k ScreenShot/x11 Memcpy/screen "≤ 2x"
row qt8k Refresh/screen Memcpy/screen "-"
row wine8k Refresh/screen Memcpy/screen "-"
row wayland ScreenShot/portal ScreenShot/x11 "-"
awk '/allocations_per_iteration/ && /Win32Paint/ { v = $0; sub(/.*"allocations_per_iteration": */, "", v); sub(/,.*/, "", v); print "Win32Paint heap allocations per paint: " v }' "$out/win32_bench.json"
awk '/allocations_per_paint/ { v = $0; sub(/.*"allocations_per_paint": */, "", v); sub(/[,}].*/, "", v); if (a == "") a = v + 0 } END { if (a != "") print "QtPaint heap allocations per paint: " a }' "$out/qt_bench.json"
echo
# Start-up to a visible lens at three screen sizes; at 8K against a fresh
# allocation and write of the shot's bytes (the page faults' floor).
fresh=$(get native FreshFill/8k)
echo "| screen | Linux program, to its window mapped (median) | Windows program under Wine (median) | Linux program, to its first picture (median) | its floor, a Qt window painted (median) | against the floor (goal ≤ 1.5x at 1280 x 1024) | first picture against FreshFill/8k, each launch (goal ≤ 2x) |"
echo "|---|---|---|---|---|---|---|"
for screen in 1280x1024 3840x2160 7680x4320; do
  report=$(XVFB_SCREEN=${screen}x24 bash "$root/scripts/startup_time.sh" 5)
  native=$(sed -n 's/.*Linux program (Qt): *median \([0-9]*\) ms.*/\1/p' <<<"$report")
  wine=$(sed -n 's/.*under Wine: *median \([0-9]*\) ms.*/\1/p' <<<"$report")
  first=$(sed -n 's/.*(the about panel drawn): median \([0-9.]*\) ms.*/\1/p' <<<"$report")
  each=$(sed -n 's/.*(the about panel drawn): .*each: \(.*\)$/\1/p' <<<"$report")
  floor=$(sed -n 's/.*(a minimal Qt window painted): *median \([0-9.]*\) ms.*/\1/p' <<<"$report")
  against=$(awk -v a="$first" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')
  ratio=-
  [ "$screen" = 7680x4320 ] && ratio=$(for t in $each; do awk -v a="$t" -v f="$fresh" 'BEGIN { printf "%.2fx ", a * 1e6 / f }'; done
    awk -v f="$fresh" 'BEGIN { printf "(FreshFill %.1f ms)", f / 1e6 }')
  echo "| $screen | $native ms | $wine ms | $first ms | $floor ms | $against | $ratio |"
done
echo
x11=$(XVFB_SCREEN=1280x800x24 bash "$root/scripts/startup_time.sh" 5 | sed -n 's/.*Linux program (Qt): *median \([0-9]*\) ms.*/\1/p')
way=$(sed -n 's/median \([0-9]*\) ms/\1/p' "$wayland/startup.txt")
awk -v w="$way" -v x="$x11" 'BEGIN { printf "Start-up at 1280 x 800, Linux program (median of 5): %d ms on the Wayland desktop (sway, the shot through the portal), %d ms on X11 (Xvfb): %.2fx\n", w, x, w / x }'
echo
echo "| desktop (1280 x 800) | Linux program, to its first picture (median of 5) | its floor, a Qt window painted (median) | against the floor |"
echo "|---|---|---|---|"
first_row() {  # desktop file
  local lens floor
  read -r lens floor <"$2"
  awk -v d="$1" -v l="$lens" -v f="$floor" 'BEGIN { printf "| %s | %.1f ms | %.1f ms | %.2fx |\n", d, l, f, l / f }'
}
first_row "sway (XWayland; the first shot through the screenshot portal)" "$wayland/first_view.txt"
first_row "GNOME (XWayland; the screen cast restored without a question)" "$root/build/bench/gnome/first_view.txt"
first_row "KDE Plasma (XWayland)" "$root/build/bench/kde/first_view.txt"
echo
# The felt speed of a key: from an arrow key to the moved view on the
# screen, beside a minimal Qt program's window of the same size moved the
# same way (scripts/felt_keys.sh).
echo "| desktop | preset | key to view, median | 90 % | floor, median | 90 % | against the floor | 90 % | goal |"
echo "|---|---|---|---|---|---|---|---|---|"
bash "$root/scripts/felt_keys.sh" 200
cat "$wayland/felt_keys.txt" "$root/build/bench/gnome/felt_keys.txt" "$root/build/bench/kde/felt_keys.txt"
echo
# The felt speed of a drag by the title bar on X11 and on GNOME, beside
# the floor dragged the same way (scripts/felt_drag.sh, and the GNOME
# session's above).
echo "| desktop | preset | within a frame | median | 90 % | floor: within a frame | median | 90 % | 90 % against the floor | goal |"
echo "|---|---|---|---|---|---|---|---|---|---|"
bash "$root/scripts/felt_drag.sh" 120
cat "$root/build/bench/gnome/felt_drag.txt"
