# The felt speed of a drag by the title bar, shared by scripts/felt_drag.sh
# (X11, XTEST's pointer) and bench/desktop_bench.sh (GNOME, the desktop's
# own pointer): the lens at ２倍 dragged (bench/x11_drag_latency.cpp), then
# its floor, a minimal Qt program's window of the same size dragged the same
# way (bench/key_floor.cpp); one table row. Sourced after tests/e2e/lib.sh,
# with the lens started (WINDOW), DRAG set to x11_drag_latency's path, FLOOR
# to key_floor's, DRAG_LOG to a file for the tool's own lines and
# POINTER_LINES to the file the desktop's pointer reads its lines from
# (empty on X11, where the pixels are the screen's; on XWayland they are
# the window's own).

# "share median p90" of a drag of a window: to the right view, or to the
# window at its new place on the X server.
# A press the window manager did not take (the window left where it was,
# seen now and then under openbox) is made again, up to three times.
drag_measure() {  # window motions view|place
  local what="right view" result
  [ "$3" = view ] || what="new place"
  for _ in 1 2 3; do
    result=$("$DRAG" "$1" "$2" ${POINTER_LINES:+"$POINTER_LINES"} | tee -a "$DRAG_LOG" |
      sed -n "s/^drag motion to the $what: \([0-9.]*\)% within a frame, median \([0-9.]*\) ms, 90% \([0-9.]*\) ms.*/\1 \2 \3/p") ||
      true
    [ -z "$result" ] || break
    sleep 1
  done
  echo "$result"
}
# The started lens at ２倍, dragged and ended; its floor dragged; the row.
lens_drag_row() {  # desktop motions
  local share median p90 width height fshare fmedian fp90 pid floor
  lens_keys Return
  lens_keys F1
  sleep 0.5
  xdotool key m
  sleep 0.5
  xdotool key 2
  wait_name "2.00122733391401 倍" 20 || { echo "felt drag: the lens did not take 2x" >&2; return 1; }
  sleep 1
  xdotool windowmove "$WINDOW" 100 200
  sleep 1
  read -r _ _ width height < <(client_area "$WINDOW")
  read -r share median p90 < <(drag_measure "$WINDOW" "$2" view)
  stop_program
  QT_QPA_PLATFORM=xcb "$FLOOR" "$width" "$height" 2>/dev/null &
  pid=$!
  floor=$(find_window 'key floor' 20)
  xdotool windowmove "$floor" 100 200
  sleep 1
  # The floor's window paints one colour: where the pixels are its own, the
  # place the server has for it is all it can show.
  local floor_sees=view
  [ -z "$POINTER_LINES" ] || floor_sees=place
  read -r fshare fmedian fp90 < <(drag_measure "$floor" "$2" "$floor_sees")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$share" ] && [ -n "$fshare" ] || { echo "felt drag: a drag was not measured" >&2; return 1; }
  awk -v d="$1" -v s="$width"x"$height" -v a="$share" -v m="$median" -v n="$p90" -v b="$fshare" -v f="$fmedian" \
    -v g="$fp90" 'BEGIN { printf "| %s | 2倍 (client %s) | %.1f %% | %.2f ms | %.2f ms | %.1f %% | %.2f ms | %.2f ms | %.2fx | ≥ 95 %%, ≤ 1.3x |\n", d, s, a, m, n, b, f, g, n / g }'
}
