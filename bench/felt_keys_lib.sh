# The felt speed of a key, shared by scripts/felt_keys.sh (X11),
# bench/wayland_bench.sh (sway) and bench/desktop_bench.sh (GNOME, KDE
# Plasma): the lens measured at each preset, then a
# table row for each beside its floor. Sourced after tests/e2e/lib.sh, with
# the lens started (WINDOW), LATENCY set to x11_key_latency's path,
# LATENCY_FROM to where it reads the pixels (root or window), FLOOR to
# key_floor's path and FLOOR_READY as floor_latency says.

# "median p90" in ms of the presses on a window.
key_latency() {  # window presses
  "$LATENCY" "$1" "$2" "$LATENCY_FROM" | sed -n 's/.*median \([0-9.]*\) ms (10% [0-9.]*, 90% \([0-9.]*\);.*/\1 \2/p'
}
# The lens at ２倍 and at ９倍 through its menu, each measured: one
# "preset median p90 width height" line each.
lens_at_presets() {  # presses
  local preset caption lens lens90 width height
  for preset in 2 9; do
    case "$preset" in
      2) caption="2.00122733391401 倍" ;;
      9) caption="9.00071264549846 倍" ;;
    esac
    lens_keys F1
    sleep 0.5
    xdotool key m
    sleep 0.5
    xdotool key "$preset"
    wait_name "$caption" 20 || { echo "felt keys: the lens did not take ${preset}x" >&2; return 1; }
    sleep 1
    read -r lens lens90 < <(key_latency "$WINDOW" "$1")
    read -r _ _ width height < <(client_area "$WINDOW")
    echo "$preset $lens $lens90 $width $height"
  done
}
# One row of the table.
felt_row() {  # desktop preset width height median p90 floor floor-p90
  awk -v d="$1" -v p="$2" -v s="$3x$4" -v m="$5" -v n="$6" -v f="$7" -v g="$8" \
    'BEGIN { printf "| %s | %s倍 (client %s) | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2fx | %.2fx | ≤ 1.3x |\n", d, p, s, m, n, f, g, m / f, n / g }'
}
# "median p90" of the floor program (FLOOR) at a size, its window first
# made ready the desktop's way (FLOOR_READY, a command given the window).
floor_latency() {  # width height presses
  local pid window
  QT_QPA_PLATFORM=xcb "$FLOOR" "$1" "$2" 2>/dev/null &
  pid=$!
  window=$(find_window 'key floor' 20)
  $FLOOR_READY "$window"
  key_latency "$window" "$3"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
# The table's rows: each "preset median p90 width height" of the lens
# beside the floor at that size.
felt_rows() {  # desktop presses result...
  local desktop=$1 presses=$2 result preset lens lens90 width height floor floor90
  shift 2
  for result in "$@"; do
    read -r preset lens lens90 width height <<<"$result"
    read -r floor floor90 < <(floor_latency "$width" "$height" "$presses")
    felt_row "$desktop" "$preset" "$width" "$height" "$lens" "$lens90" "$floor" "$floor90"
  done
}
# The started lens (WINDOW) taken out of its about panel, measured at each
# preset and ended; then the table's rows for the desktop.
lens_felt_rows() {  # desktop presses
  local results
  lens_keys Return
  mapfile -t results < <(lens_at_presets "$2")
  [ ${#results[@]} = 2 ] || { echo "felt keys: the lens was not measured at both presets" >&2; exit 1; }
  stop_program
  felt_rows "$1" "$2" "${results[@]}"
}
