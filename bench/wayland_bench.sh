# Inside a headless Wayland session (scripts/bench.sh runs it through
# tests/wayland/session.sh): the portal's shot against the direct X shot of
# the same screen, and start-up to a visible lens, whose first shot comes
# through the portal here.
#   wayland_bench.sh QT_BENCH REPETITIONS LAUNCHES
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$1" --benchmark_filter='^(Memcpy/screen|ScreenShot/(x11|portal))(/real_time)?$' --benchmark_repetitions="$2" \
  --benchmark_format=json --benchmark_out="$SESSION_DIR/qt_bench_wayland.json" >/dev/null 2>&1
source "$root/scripts/startup_watch.sh"
times=$(for _ in $(seq "$3"); do one_start "$VIZZEL_EXE"; done)
echo "median $(median <<<"$times") ms" > "$SESSION_DIR/startup.txt"
