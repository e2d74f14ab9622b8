#!/usr/bin/env bash
# Runs both benchmark programs and prints each figure as a ratio of the
# minimum times of its pair, measured in the same run:
#   native lens_bench and qt_bench (Google Benchmark), win32_bench under Wine;
# then the start-up times of the Linux and the Windows program (startup_time.sh).
#   scripts/bench.sh [repetitions]     default 10
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-10}
"$root/scripts/build.sh" native lens_bench qt_bench
"$root/scripts/build.sh" win64 win32_bench
out="$root/build/bench"
mkdir -p "$out"
"$root/build/native/bench/lens_bench" --benchmark_repetitions="$reps" --benchmark_min_time=0.2 \
  --benchmark_format=json --benchmark_out="$out/lens_bench.json" >/dev/null
source "$root/scripts/wine_env.sh"
display_start
trap 'wine_stop; display_stop' EXIT
wine_prepare "$root/build"
"$WINE64" "$root/build/win64/bench/win32_bench.exe" 2>/dev/null | tr -d '\r' > "$out/win32_bench.json"
"$root/build/native/bench/qt_bench" --benchmark_repetitions="$reps" --benchmark_format=json \
  --benchmark_out="$out/qt_bench.json" >/dev/null 2>&1

# The minimum real time (ns) of each benchmark's repetitions, "name ns" lines.
minimums() {
  awk '
    /"name":/ { gsub(/[",]/, "", $2); name = $2 }
    /"run_type": "aggregate"/ { name = "" }
    /"real_time":|"min_time":/ {
      v = $0; sub(/.*"(real_time|min_time)": */, "", v); sub(/[,}].*/, "", v)
      if (name != "" && (!(name in min) || v + 0 < min[name])) min[name] = v + 0
    }
    END { for (n in min) print n, min[n] }' "$1"
}
{ minimums "$out/lens_bench.json" | sed 's/^/native /'; minimums "$out/win32_bench.json" | sed 's/^/wine /'
  minimums "$out/qt_bench.json" | sed 's/^/qt /'; } > "$out/minimums.txt"
get() { awk -v k="$1" -v n="$2" '$1 == k && $2 == n { print $3 }' "$out/minimums.txt"; }
row() {  # where what reference target
  local t r
  t=$(get "$1" "$2") r=$(get "$1" "$3")
  awk -v w="$1" -v a="$2" -v b="$3" -v t="$t" -v r="$r" -v g="$4" \
    'BEGIN { printf "| %-6s | %-26s | %10.1f µs | %-23s | %9.1f µs | %6.2fx | %s |\n", w, a, t / 1000, b, r / 1000, t / r, g }'
}
echo "| where  | what                       |       time | reference               |      time |  ratio | target |"
echo "|--------|----------------------------|------------|-------------------------|-----------|--------|--------|"
row native MoveRender/plain Memcpy/view "≤ 2.5x"
row native MoveRender/film MoveRender/plain "≤ 1.15x"
row native MoveRender/inverted MoveRender/plain "≤ 1.15x"
row native MoveRender/film_inverted MoveRender/plain "≤ 1.15x"
row native DisplayStretch/largest Memcpy/client_largest "≤ 2x"
row native SnapshotJpeg/largest LibjpegAlone/largest "≤ 1.2x"
row native BmpWrite/largest RawWrite/largest "≤ 1.2x"
row wine Win32Paint/largest Memcpy/client_largest "≤ 25x"
row wine CopyCommand/largest ClipboardBare/largest "≤ 1.3x"  # the stay-in-front refresh off
row qt QtPaint/largest Memcpy/client_largest "≤ 10x"
row qt ScreenShot/x11 Memcpy/screen "≤ 2x"
row qt ScreenShot/x11_bands Memcpy/screen "-"
row qt ScreenShot/qt Memcpy/screen "-"
awk '/allocations_per_iteration/ && /Win32Paint/ { v = $0; sub(/.*"allocations_per_iteration": */, "", v); sub(/,.*/, "", v); print "Win32Paint heap allocations per paint: " v }' "$out/win32_bench.json"
echo
bash "$root/scripts/startup_time.sh"
